/*
 * Fetches message texts by number from the message table and shows them in a box. Both table-based
 * functions load into a 256-byte buffer first; if that fails they sound the error alarm and answer
 * MBID_ERROR without showing a box. Otherwise they count error boxes as refusals before the box
 * opens. The debug box takes its text directly and counts nothing.
 */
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
    // RefuseWithAlarm counts by itself, so the else keeps an error box with an alarm from being
    // counted twice.
    if (alarm) {
        RefuseWithAlarm(WA_ERROR);
    } else if (style & MB_ERROR) {
        CountRefusal();
    }
    return WinMessageBox(HWND_DESKTOP, owner, text.data(), nullptr, kMessageBoxWindowId, style);
}

ULONG ShowMessageBoxWith(HWND owner, ULONG id, ULONG style, const std::string& first,
                         const std::string& second)
{
    std::array<char, kMessageBufferSize> format{};
    if (WinLoadMessage(g_editor.windows.hab, NULLHANDLE, id, kMessageBufferSize, format.data()) == 0) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return MBID_ERROR;
    }
    // The places are filled here rather than by printf: only "%s" is known.
    std::string text;
    const std::string* fills[] = {&first, &second};
    std::size_t used = 0;
    // With "a" and "b", the format "%s to %s" becomes "a to b"; a third "%s" would be copied as it
    // stands.
    for (const char* p = format.data(); *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && used < 2) {
            text += *fills[used++];
            ++p;
        } else {
            text += *p;
        }
    }
    // An empty text adds no line, so leaving out `second` shows nothing extra.
    for (; used < 2; ++used) {
        if (!fills[used]->empty()) {
            text += "\n" + *fills[used];
        }
    }
    if (style & MB_ERROR) {
        CountRefusal();
    }
    return WinMessageBox(HWND_DESKTOP, owner, text.c_str(), nullptr, kMessageBoxWindowId, style);
}

void ShowDebugBox(const char* text)
{
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, "Snap Shot!!", 0, MB_ERROR);
}
