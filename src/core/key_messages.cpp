/*
 * Empties the queue of key messages for one window, either completely or sparing committed
 * characters, by peeking with removal until none is left.
 */
#include "core/key_messages.h"

#include <vector>

#include "core/editor_state.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/win.h"

void FlushKeyMessages(HWND window)
{
    QMSG dropped{};
    while (WinPeekMsg(g_editor.windows.hab, &dropped, window, WM_CHAR, WM_CHAR, PM_REMOVE)) {
    }
}

void FlushKeyStrokes(HWND window)
{
    std::vector<QMSG> committed;
    QMSG queued{};
    while (WinPeekMsg(g_editor.windows.hab, &queued, window, WM_CHAR, WM_CHAR, PM_REMOVE)) {
        const CharMsg key = CharMsgOf(queued.mp1, queued.mp2);
        if (key.flags == KC_CHAR && key.scanCode == 0) {
            committed.push_back(queued);
        }
    }
    // Posted only after the loop has ended; posting inside it would feed the same messages back to
    // WinPeekMsg without end.
    for (const QMSG& message : committed) {
        WinPostMsg(message.hwnd, WM_CHAR, message.mp1, message.mp2);
    }
}
