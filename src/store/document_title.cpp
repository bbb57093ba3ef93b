#include "store/document_title.h"

#include <vector>
#include <string>

#include "core/editor_state.h"
#include "core/switch_entry.h"
#include "platform/win.h"
#include "store/text_events.h"

namespace {

constexpr ULONG kDisplayNameId = 2;
constexpr ULONG kTitleSeparatorId = 10;
constexpr ULONG kUntitledNameId = 9;
// " (更新要)" in CP932.
constexpr char kModifiedMarker[] = " (\x8D\x58\x90\x56\x97\x76)";
// Room for a whole host path: a cut title would lose the marker test.
constexpr LONG kTitleBufferSize = 8192;

std::string LoadString(ULONG id, LONG limit)
{
    std::string text(static_cast<std::size_t>(limit), '\0');
    const LONG length = WinLoadString(g_editor.windows.hab, NULLHANDLE, id, limit, text.data());
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

void UpdateTitle()
{
    std::string title = LoadString(kDisplayNameId, 61) + LoadString(kTitleSeparatorId, 10);
    title += g_editor.paths.currentFileName.empty() ? LoadString(kUntitledNameId, 81)
                                                    : g_editor.paths.currentFileName;
    WinSetWindowText(g_editor.windows.frame, title.c_str());
    RetitleSwitchEntry(title);
}

void MarkTitleModified()
{
    std::vector<char> title(kTitleBufferSize);
    WinQueryWindowText(g_editor.windows.frame, kTitleBufferSize, title.data());
    const std::string text(title.data());
    if (text.find(kModifiedMarker) == std::string::npos) {
        WinSetWindowText(g_editor.windows.frame, (text + kModifiedMarker).c_str());
    }
    RaiseModifiedChanged();
}
