// The layer's side of system menus: the menu window a frame or a dialog
// keeps under FID_SYSMENU, and what its commands do.  Private to the layer.
#pragma once

#include "platform/system_menu.h"

namespace layer {

// Makes the system menu of the frame or dialog `window`: a menu window
// FID_SYSMENU whose one item SC_SYSMENU opens the commands (a menu window of
// its own), chosen ones posted to `window` as WM_SYSCOMMAND (id,
// CMDSRC_MENU).  The user opens it with Alt+Space or a right click on the
// window's own background.
HWND CreateSystemMenu(HWND window);

// What the default procedures do with a system command: SC_CLOSE sends
// WM_CLOSE; SC_MOVE and SC_SIZE hand the window to the window manager; the
// others minimise, maximise or restore it.  Anything else is ignored.
void RunSystemCommand(HWND window, USHORT command);

}  // namespace layer
