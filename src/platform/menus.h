// Menus built from templates: the frame's menu bar, popup menus and the
// toolbar's picture row; frames and dialogs also keep a system menu
// (FID_SYSMENU).  A menu is a window; the program changes it with MM_*
// messages and hears from it through its owner: WM_INITMENU before a
// submenu opens, WM_COMMAND (id, CMDSRC_MENU) when an item is chosen
// (WM_SYSCOMMAND from a system menu).  The toolbar answers WM_ADJUSTWINDOWPOS
// with its height.  Templates are written in UTF-8; texts at run time are
// CP932.
#pragma once

#include <cstddef>

#include "platform/types.h"

// What a template becomes when it is loaded.
enum class MenuKind : std::uint8_t {
    ActionBar,  // loaded for a frame: the frame's FID_MENU; elsewhere a popup
    Popup,
    Toolbar,    // a row of picture buttons, one per item
};

// One item.  `level` nests it under the nearest item before it with a lower
// level, which becomes a submenu.  A null text is a separator.  In texts "~"
// marks the mnemonic and "\t" starts the key label.
struct MenuItemTemplate {
    USHORT id;
    const char* text;  // UTF-8
    std::uint8_t level;
};

struct MenuTemplate {
    ULONG id;
    MenuKind kind;
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

// Registers the program's menu templates (replacing any registered before);
// module handle 0 names them.
void PlatformRegisterMenuTemplates(const MenuTemplate* templates, std::size_t count);

// Makes the menu `id` owned by `owner`.  An action bar loaded for a frame
// that has no menu bar yet becomes its FID_MENU control; a toolbar becomes a
// hidden child of the owner with the template id; anything else is a popup
// that WinPopupMenu shows.  0 when there is no such template.
HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id);

// Item attributes (MM_SETITEMATTR mp2: mask low, values high).
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;

// Item styles.
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;

// Positions for MM_INSERTITEM, and what it answers on failure.
inline constexpr SHORT MIT_END = -1;
inline constexpr SHORT MIT_ERROR = -1;

// One item, as MM_QUERYITEM (mp1: id, include submenus; mp2: MENUITEM*)
// fills it and MM_INSERTITEM (mp1: MENUITEM*, mp2: the CP932 text) takes
// it.  hwndSubMenu names a submenu that is a menu window of its own (the
// system menu's); submenus made from a template have none.
struct MENUITEM {
    SHORT iPosition;  // within its menu; MIT_END appends
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
};

// WinPopupMenu options.  The menu always stays on the screen and answers
// both the mouse and the keyboard; PU_POSITIONONITEM puts `item` under (x, y).
inline constexpr ULONG PU_POSITIONONITEM = 0x0001;
inline constexpr ULONG PU_HCONSTRAIN = 0x0002;
inline constexpr ULONG PU_VCONSTRAIN = 0x0004;
inline constexpr ULONG PU_MOUSEBUTTON1 = 0x0040;
inline constexpr ULONG PU_KEYBOARD = 0x0200;

// Shows the popup `menu` at (x, y) of `parent`, owned by `owner`, and returns
// at once.  WM_INITMENU (the menu's id) reaches the owner before it shows;
// the choice arrives later as WM_COMMAND, and the menu window is destroyed
// once the popup closes.
BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG item, ULONG options);
