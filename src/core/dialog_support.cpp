/*
 * Adjusts the system menus of dialogs and reads their lists, working purely through window
 * messages, so nothing is kept between calls. Both menu functions start from the dialog's
 * FID_SYSMENU window; the commands lie one level deeper, in a submenu.
 */
#include "core/dialog_support.h"

#include <initializer_list>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/system_menu.h"
#include "platform/win.h"

namespace {

// "クリップボードへ転写" (copy to clipboard)
constexpr char kCopyListText[] = "\x83\x4E\x83\x8A\x83\x62\x83\x76\x83\x7B\x81\x5B\x83\x68\x82\xD6\x93\x5D\x8E\xCA";

}  // namespace

void TrimSystemMenu(HWND dialog)
{
    const HWND systemMenu = WinWindowFromID(dialog, FID_SYSMENU);
    // TRUE makes the menu search its submenus too; without it the commands would not be found.
    for (const USHORT item : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_HIDE, SC_TASKMANAGER}) {
        WinSendMsg(systemMenu, MM_DELETEITEM, MPFROM2SHORT(item, TRUE), 0);
    }
}

void AddCopyListItem(HWND dialog)
{
    // The commands are the submenu of the system menu's one item.
    MENUITEM opener{};
    const HWND systemMenu = WinWindowFromID(dialog, FID_SYSMENU);
    // The reply fills opener, whose hwndSubMenu is the target of the insertion; a dialog without
    // this item is left unchanged.
    if (!WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, TRUE), MPFROMP(&opener))) {
        return;
    }
    MENUITEM item{};
    item.iPosition = 0;
    item.afStyle = MIS_TEXT;
    item.id = kCopyListItem;
    WinSendMsg(opener.hwndSubMenu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(kCopyListText));
}

std::vector<std::string> ListItemTexts(HWND dialog, ULONG id)
{
    std::vector<std::string> items;
    const auto count = static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, LM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT i = 0; i < count; ++i) {
        const auto length = static_cast<USHORT>(
            SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), 0)));
        // One extra byte takes the terminating zero, which the resize then drops: a text of 5
        // bytes is read into 6.
        std::string text(length + 1u, '\0');
        WinSendDlgItemMsg(dialog, id, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), length + 1u),
                          MPFROMP(text.data()));
        text.resize(length);
        items.push_back(std::move(text));
    }
    return items;
}
