/*
 * Composes the frame title from string resources and the current file name, and marks it when the
 * text changes. No flag records the marker: the window's own text is read back to see whether it
 * is there, and rebuilding the title drops it.
 */
#include "store/document_title.h"

#include <vector>
#include <string>

#include "core/editor_state.h"
#include "core/resource_strings.h"
#include "core/switch_entry.h"
#include "platform/win.h"
#include "store/text_events.h"

namespace {

constexpr ULONG kTitleSeparatorId = 10;
constexpr ULONG kUntitledNameId = 9;
// " (更新要)" in CP932.
constexpr char kModifiedMarker[] = " (\x8D\x58\x90\x56\x97\x76)";
// Room for a whole host path: a cut title would lose the marker test.
constexpr LONG kTitleBufferSize = 8192;

}  // namespace

void UpdateTitle()
{
    std::string title = LoadResourceString(kDisplayNameId, 61) + LoadResourceString(kTitleSeparatorId, 10);
    title += g_editor.paths.currentFileName.empty() ? LoadResourceString(kUntitledNameId, 81)
                                                    : g_editor.paths.currentFileName;
    WinSetWindowText(g_editor.windows.frame, title.c_str());
    RetitleSwitchEntry(title);
}

void MarkTitleModified()
{
    // Zero-filled, so the text is terminated even if the query writes nothing.
    std::vector<char> title(kTitleBufferSize);
    WinQueryWindowText(g_editor.windows.frame, kTitleBufferSize, title.data());
    const std::string text(title.data());
    if (text.find(kModifiedMarker) == std::string::npos) {
        WinSetWindowText(g_editor.windows.frame, (text + kModifiedMarker).c_str());
    }
    // Raised on every call, also when the title already carries the marker.
    RaiseModifiedChanged();
}
