/*
 * Decides which block items are enabled: delete and copy from the mark alone, paste by opening the
 * clipboard briefly.
 */
#include "editing/block_menu_state.h"

#include "core/editor_flags.h"
#include "core/editor_state.h"
#include "core/mark.h"
#include "editing/mark_area.h"
#include "platform/clipboard.h"

bool BlockItemsEnabled(const EditorFlags& flags, const MarkState& mark)
{
    return flags.markActive && !IsEmptyArea(NormaliseMark(mark, flags.boxMode), flags.boxMode);
}

bool PasteItemEnabled()
{
    const HAB hab = g_editor.windows.hab;
    if (!WinOpenClipbrd(hab)) {
        // The clipboard is not ours on this path, so it must not be closed.
        return true;
    }
    const bool text = WinQueryClipbrdFmtInfo(hab, CF_TEXT, nullptr) != FALSE;
    WinCloseClipbrd(hab);
    return text;
}
