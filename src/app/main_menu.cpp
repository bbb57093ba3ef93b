/*
 * Loads the toolbar and the main menu for the frame, and shows two menus afresh as popups at the
 * pointer. The main menu and the popups share one window procedure, which swallows WM_NEXTMENU and
 * hands the rest to the procedure saved when the main menu was subclassed. LoadFrameMenus
 * therefore comes first: it registers the menus and fills that saved pointer. The switch texts are
 * worked out from the editor flags each time they are set.
 */
#include "app/main_menu.h"

#include "core/editor_state.h"
#include "platform/gpi.h"
#include "platform/menus.h"
#include "platform/presentation_params.h"
#include "platform/mouse.h"
#include "platform/win.h"
#include "resources/menu_tables.h"

namespace {

constexpr USHORT kMenuBarSwitchItem = 3405;
constexpr USHORT kToolbarSwitchItem = 3420;
constexpr USHORT kEditSubmenu = 2500;
constexpr USHORT kCancelMarkItem = 2501;

// "消去" (hide), "表示" (show), "メニューバー消去" and "メニューバー表示" in CP932.
constexpr char kHideText[] = "\x8F\xC1\x8B\x8E";
constexpr char kShowText[] = "\x95\x5C\x8E\xA6";
constexpr char kHideMenuBarText[] = "\x83\x81\x83\x6A\x83\x85\x81\x5B\x83\x6F\x81\x5B\x8F\xC1\x8B\x8E";
constexpr char kShowMenuBarText[] = "\x83\x81\x83\x6A\x83\x85\x81\x5B\x83\x6F\x81\x5B\x95\x5C\x8E\xA6";

constexpr ULONG kPopupOptions =
    PU_POSITIONONITEM | PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD;

void SetItemText(HWND menu, USHORT item, const char* text)
{
    WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(item), MPFROMP(text));
}

// Loads `menuId` again as a popup and shows it at the pointer, `item` under
// it, owned by the frame.
void PopUp(ULONG menuId, USHORT item, bool withSwitchTexts)
{
    const HWND menu = WinLoadMenu(HWND_DESKTOP, 0, menuId);
    if (menu == NULLHANDLE) {
        return;
    }
    if (withSwitchTexts) {
        // The popup is a new copy of the menu, so texts set earlier in the frame's own main menu
        // are not in it.
        SetSwitchItemTexts(menu);
    }
    // The previous procedure is not kept here, because MenuProc forwards a popup's messages to the
    // one saved for the main menu.
    WinSubclassWindow(menu, MenuProc);
    WinSetFocus(HWND_DESKTOP, g_editor.windows.edit);
    POINTL pointer{};
    WinQueryPointerPos(HWND_DESKTOP, &pointer);
    // The pointer is in desktop coordinates, so the desktop places the menu;
    // the frame owns it and hears the choice.
    g_editor.editWindow.popupMenu = menu;
    WinPopupMenu(HWND_DESKTOP, g_editor.windows.frame, menu, pointer.x, pointer.y, item, kPopupOptions);
}

}  // namespace

bool LoadFrameMenus()
{
    WindowHandles& w = g_editor.windows;
    RegisterEditorMenus();
    w.toolbarMenu = WinLoadMenu(w.frame, 0, kToolbarMenuId);
    // WinSetPresParam reads the value through a pointer, so the colour index needs a variable of
    // its own.
    const LONG toolbarBackground = SYSCLR_BUTTONDARK;
    WinSetPresParam(w.toolbarMenu, PP_BACKGROUNDCOLORINDEX, sizeof toolbarBackground, &toolbarBackground);
    w.mainMenu = WinLoadMenu(w.frame, 0, kMainMenuId);
    if (w.mainMenu == NULLHANDLE) {
        return false;
    }
    w.mainMenuPreviousProc = WinSubclassWindow(w.mainMenu, MenuProc);
    return true;
}

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Zero names no next menu, so the arrow keys stay within this one.
    if (msg == WM_NEXTMENU) {
        return 0;
    }
    const PFNWP previous = g_editor.windows.mainMenuPreviousProc;
    return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void SetSwitchItemTexts(HWND menu)
{
    const EditorFlags& flags = g_editor.flags;
    SetItemText(menu, kToolbarSwitchItem, flags.toolbarShown ? kHideText : kShowText);
    SetItemText(menu, kMenuBarSwitchItem, flags.menuBarShown ? kHideMenuBarText : kShowMenuBarText);
}

void ShowMainMenuPopup() { PopUp(kMainMenuId, kEditSubmenu, true); }

void ShowBlockMenuPopup() { PopUp(kBlockMenuId, kCancelMarkItem, false); }
