#include "core/key_messages.h"

#include "core/editor_state.h"
#include "platform/win.h"

void FlushKeyMessages(HWND window)
{
    QMSG dropped{};
    while (WinPeekMsg(g_editor.windows.hab, &dropped, window, WM_CHAR, WM_CHAR, PM_REMOVE)) {
    }
}
