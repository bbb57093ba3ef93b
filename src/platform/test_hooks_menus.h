// Menu hooks for tests: the offscreen platform has no pointer, so a click on
// a menu item is handed to the Qt menu that shows it, and the Qt side of a
// menu can be looked at.  Texts are UTF-8.
#pragma once

#include <string>

#include "platform/types.h"

namespace testhooks {

// Clicks item `id` of `menu` as the user would: the submenu holding it (or
// the popup) is shown when it is not, and a mouse press and release go to
// the item.  A toolbar button is clicked.  False when the menu has no such
// item.  Whether the click chooses the item is Qt's, as for a real click.
bool ClickMenuItem(HWND menu, USHORT id);

// The label Qt shows for item `id` ("&" before the mnemonic), or "".
std::string ShownMenuLabel(HWND menu, USHORT id);

// Whether the submenu `id` of `menu` (or the popup itself for its own id)
// is on the screen now.
bool MenuIsShowing(HWND menu, USHORT id);

// The height the menu bar takes on the screen now; 0 when hidden.
int MenuBarHeight(HWND menu);

}  // namespace testhooks
