#include "app/menu_state.h"

#include "core/editor_state.h"
#include "editing/block_menu_state.h"
#include "platform/gpi.h"
#include "platform/menus.h"
#include "platform/win.h"

namespace {

constexpr ULONG kEditMenu = 2500;
constexpr ULONG kTextColorMenu = 3100;
constexpr ULONG kBackColorMenu = 3200;
constexpr ULONG kHelpMenu = 9000;

void Enable(HWND menu, ULONG item, bool enabled)
{
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(static_cast<USHORT>(item), TRUE),
               MPFROM2SHORT(MIA_DISABLED, enabled ? 0 : MIA_DISABLED));
}

struct ColorItem {
    LONG color;
    ULONG item;
};

// All items of a colour menu but the one for the colour in use; a colour of
// none of the named items disables the default item.
void SetUpColorMenu(HWND menu, LONG current, const ColorItem (&items)[3], ULONG defaultItem)
{
    bool named = false;
    for (const ColorItem& entry : items) {
        Enable(menu, entry.item, entry.color != current);
        named = named || entry.color == current;
    }
    Enable(menu, defaultItem, named);
}

}  // namespace

void SetUpMenuItems(ULONG submenuId, HWND menu)
{
    const HWND edit = g_editor.windows.edit;
    switch (submenuId) {
    case kEditMenu: {
        // Decided from the mark itself: two corners can give the same
        // product of line and column that the selection query answers.
        const bool block = BlockItemsEnabled(g_editor.flags, g_editor.mark);
        Enable(menu, 2503, block);
        Enable(menu, 2504, block);
        Enable(menu, 2505, PasteItemEnabled());
        Enable(menu, 2507, WinSendMsg(edit, MLM_QUERYUNDO, 0, 0) != 0);
        break;
    }
    case kTextColorMenu:
        SetUpColorMenu(menu, static_cast<LONG>(WinSendMsg(edit, MLM_QUERYTEXTCOLOR, 0, 0)),
                       {{CLR_BLUE, 3120}, {CLR_RED, 3130}, {CLR_BLACK, 3110}}, 3140);
        break;
    case kBackColorMenu:
        SetUpColorMenu(menu, static_cast<LONG>(WinSendMsg(edit, MLM_QUERYBACKCOLOR, 0, 0)),
                       {{CLR_PINK, 3220}, {CLR_CYAN, 3230}, {CLR_YELLOW, 3210}}, 3240);
        break;
    case kHelpMenu:
        for (ULONG item : {9100u, 9200u, 9300u, 9400u}) {
            Enable(menu, item, g_editor.help.available);
        }
        break;
    default:
        break;
    }
}
