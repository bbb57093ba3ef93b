// The editor's menus: loading the main menu and the toolbar for the frame,
// the menu procedure shared by the main menu and the popups, the two popups,
// and the texts of the menu-bar and toolbar switch items.
#pragma once

#include "platform/types.h"

// Start-up: loads the toolbar (2200) and the main menu (2400) for the frame
// and subclasses the main menu with MenuProc.  False when the main menu
// cannot be made.
bool LoadFrameMenus();

// The keyboard must not wander from a menu into the system menu.
MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Sets items 3420 and 3405 of `menu` to offer the opposite of the toolbar's
// and the menu bar's current state.
void SetSwitchItemTexts(HWND menu);

// The main menu as a popup with its Edit submenu under the pointer, and the
// block popup with its cancel item there.  The choice arrives as WM_COMMAND.
void ShowMainMenuPopup();
void ShowBlockMenuPopup();
