#include "core/messages.h"

#include <array>

#include "core/editor_state.h"
#include "core/refusals.h"
#include "platform/win.h"

namespace {
constexpr LONG kMessageBufferSize = 256;
constexpr ULONG kMessageBoxWindowId = 2101;
}  // namespace

ULONG ShowMessageBox(HWND owner, ULONG id, ULONG style, bool alarm)
{
    std::array<char, kMessageBufferSize> text{};
    if (WinLoadMessage(g_editor.windows.hab, NULLHANDLE, id, kMessageBufferSize, text.data()) == 0) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return MBID_ERROR;
    }
    if (alarm) {
        RefuseWithAlarm(WA_ERROR);
    } else if (style & MB_ERROR) {
        CountRefusal();
    }
    return WinMessageBox(HWND_DESKTOP, owner, text.data(), nullptr, kMessageBoxWindowId, style);
}

void ShowDebugBox(const char* text)
{
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, "Snap Shot!!", 0, MB_ERROR);
}
