/*
 * Deletes six standard commands from a dialog's system menu by id.
 */
#include "app/dialog_support.h"

#include <initializer_list>

#include "platform/system_menu.h"
#include "platform/win.h"

void TrimSystemMenu(HWND dialog)
{
    const HWND systemMenu = WinWindowFromID(dialog, FID_SYSMENU);
    for (const USHORT item : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_HIDE, SC_TASKMANAGER}) {
        // TRUE searches submenus too, where the system menu keeps its items.
        WinSendMsg(systemMenu, MM_DELETEITEM, MPFROM2SHORT(item, TRUE), 0);
    }
}
