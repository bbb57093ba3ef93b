// Menu hooks for tests: the offscreen platform has no pointer, so a click on
// a menu item is handed to the Qt menu that shows it, and the Qt side of a
// menu can be looked at.  Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace testhooks {

// Clicks item `id` of `menu` as the user would: the submenu holding it (or
// the popup) is shown when it is not, and a mouse press and release go to
// the item.  A toolbar button is clicked.  False when the menu has no such
// item.  Whether the click chooses the item is Qt's, as for a real click.
bool ClickMenuItem(HWND menu, USHORT id);

// Opens the submenu `id` of `menu` as a user does and runs what its opening
// queued (WM_INITMENU), so the items stand as the program set them up.
// False when there is no such submenu.
bool OpenSubmenu(HWND menu, USHORT id);

// The items the submenu `id` of `menu` shows, in order: each item's id, 0
// for a separator.  Empty when there is no such submenu.
std::vector<USHORT> ShownSubmenuItems(HWND menu, USHORT id);

// The label Qt shows for item `id` ("&" before the mnemonic), or "".
std::string ShownMenuLabel(HWND menu, USHORT id);

// Whether the submenu `id` of `menu` (or the popup itself for its own id)
// is on the screen now.
bool MenuIsShowing(HWND menu, USHORT id);

// The height the menu bar takes on the screen now; 0 when hidden.
int MenuBarHeight(HWND menu);

// The items of the system menu of the frame or dialog `window`, in order:
// their ids and texts.  Empty when it has none.
std::vector<std::pair<USHORT, std::string>> SystemMenuItems(HWND window);

// Clicks item `id` of the window's system menu, opening it first as
// ClickMenuItem does.  False when there is no such item.
bool ClickSystemMenuItem(HWND window, USHORT id);

// Alt+Space at the window, through Qt's own key handling so that shortcuts
// see it, as a user opens the system menu.
void PressSystemMenuKey(HWND window);

// A click of mouse button `button` (1 or 2) at (x, y) of the window, through
// Qt's own mouse handling: the widget under the point takes it, and button 2
// asks for a context menu.
void ClickWindow(HWND window, int button, LONG x, LONG y);

// A click of button 1 where the pointer stands (see InjectMouse), through
// Qt's own mouse handling: an open popup takes it, as it takes every click
// while it is open, on an item or beside it.
void ClickAtPointer();

// Whether the window's system menu is on the screen now.
bool SystemMenuIsShowing(HWND window);

// How many Qt menus exist now (only those on the screen when `shownOnly`):
// a menu window destroyed takes its Qt menus with it.
int QtMenuCount(bool shownOnly = false);

// Where the toolbar's buttons lie within it, in order.
std::vector<RECTL> ToolbarButtonRects(HWND toolbar);

// The colour the window shows at (x, y), its children drawn, as 0xAARRGGBB.
std::uint32_t ShownPixel(HWND window, LONG x, LONG y);

}  // namespace testhooks
