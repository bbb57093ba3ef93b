#include "view/store_listener.h"

#include <cstdio>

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
    std::snprintf(number, sizeof number, "%d", static_cast<int>(line + 1));
    JumpListAdd(number);
}

void ShowReplacedText(HWND invalidated)
{
    SettleCursor();
    RefreshScrollBars();
    WinInvalidateRect(invalidated, nullptr, TRUE);
}

}  // namespace

void ListenToTextStore()
{
    TextEventHandlers handlers;
    handlers.modifiedChanged = DrawStatusLine;
    handlers.lineCountChanged = RefreshScrollBars;
    handlers.lineCommitted = AddCommittedLineToJumpList;
    handlers.textReplaced = ShowReplacedText;
    SetTextEventHandlers(handlers);
}
