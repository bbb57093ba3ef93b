/*
 * Connects the text store's events to the parts of the view that show them. ListenToTextStore
 * hands over a set of handlers, and from then on the store drives the drawing. The indexing state
 * is kept in indexedPercent, where -1 means that nothing is shown.
 */
#include "view/store_listener.h"

#include <cstdio>

#include "core/editor_state.h"

#include "platform/win.h"
#include "store/text_events.h"
#include "view/jump_list.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

void AddCommittedLineToJumpList(std::int32_t line)
{
    char number[16];
    // Line indexes start at 0 and the jump list's numbers at 1, so index 0 is added as "1".
    std::snprintf(number, sizeof number, "%d", static_cast<int>(line + 1));
    JumpListAdd(number);
}

void ShowReplacedText(HWND invalidated)
{
    SettleCursor();
    RefreshScrollBars();
    WinInvalidateRect(invalidated, nullptr, TRUE);
}

// The share in the status line and the wait pointer while a large text is
// indexed; the text stays usable meanwhile.
void ShowIndexingProgress(int percent)
{
    ViewState& view = g_editor.view;
    const bool wasShown = view.indexedPercent >= 0;
    if (percent < 0 && !wasShown) {
        return;
    }
    view.indexedPercent = percent < 0 ? -1 : percent;
    // The pointer changes just at the start and the end. For the reports 0, 40, -1 it is set to
    // wait at 0, left alone at 40 and set back to the arrow at -1.
    if (!wasShown || percent < 0) {
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, percent < 0 ? SPTR_ARROW : SPTR_WAIT, FALSE));
    }
    DrawStatusLine();
}

}  // namespace

bool IndexingProgressShown() { return g_editor.view.indexedPercent >= 0; }

void ListenToTextStore()
{
    TextEventHandlers handlers;
    handlers.modifiedChanged = DrawStatusLine;
    handlers.lineCountChanged = RefreshScrollBars;
    handlers.lineCommitted = AddCommittedLineToJumpList;
    handlers.textReplaced = ShowReplacedText;
    handlers.indexingProgress = ShowIndexingProgress;
    SetTextEventHandlers(handlers);
}
