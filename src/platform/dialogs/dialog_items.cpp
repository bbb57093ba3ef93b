// Reaching a dialog's controls by id: messages and texts.
#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {

std::string_view CutToCharacters(std::string_view text, std::size_t room)
{
    std::size_t end = 0;
    while (end < text.size()) {
        // With room 3 and two double-byte characters, `end` moves to 2, the next step would reach
        // 4, and 2 bytes come back.
        const std::size_t next = end + (cp932::IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        // A lead byte that ends `text` has no second byte, so it is dropped even when room
        // remains.
        if (next > room || next > text.size()) {
            break;
        }
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace layer

MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const HWND item = WinWindowFromID(dialog, id);
    // A missing control answers 0, just as a control may itself.
    return item == NULLHANDLE ? 0 : WinSendMsg(item, msg, mp1, mp2);
}

ULONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG bufferLength, PSZ buffer)
{
    const HWND item = WinWindowFromID(dialog, id);
    // Without the control, `buffer` is left unwritten, not even terminated.
    return item != NULLHANDLE ? static_cast<ULONG>(WinQueryWindowText(item, bufferLength, buffer)) : 0;
}

BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text)
{
    const HWND item = WinWindowFromID(dialog, id);
    return item != NULLHANDLE ? WinSetWindowText(item, text) : FALSE;
}
