/*
 * Fills the command table at start-up from one constant list that pairs command ids with handler
 * functions from the editing, search, view and other subsystems. InitCommands creates the table
 * and the key maps, registers the list row by row, then applies the default bindings and resets
 * the kana-kanji settings and the Shift-marking run. A command left out of the list gets no
 * handler here.
 */
#include "app/command_wiring.h"

#include <iterator>

#include "commands/command_registry.h"
#include "commands/key_macro.h"
#include "commands/key_maps.h"
#include "commands/shift_marking.h"
#include "commands/shell_commands.h"
#include "editing/blocks.h"
#include "editing/character_input.h"
#include "editing/deletion.h"
#include "editing/edit_retrieve.h"
#include "editing/line_breaking.h"
#include "editing/line_operations.h"
#include "editing/marking.h"
#include "search/bracket_match.h"
#include "search/keyword_help.h"
#include "search/search_commands.h"
#include "search/tag_jump.h"
#include "view/cursor_movement.h"
#include "view/jump_list.h"

namespace {

// One row of the list: a command id and the function registered for it. Ids are listed once, but
// handlers may repeat: kHome and kLineStart both run LineStart, and kEnd and kLineEnd both run
// LineEnd.
struct Registration {
    CommandId id;
    CommandHandler handler;
};

// The order is the one the key-assignment dialog and the toolbar see.
constexpr Registration kRegistrations[] = {
    {cmd::kIndentModeToggle, ToggleAutoIndent},
    {cmd::kBackspace, DeleteBeforeCursor},
    {cmd::kDelete, DeleteAtCursor},
    {cmd::kTab, TabCommand},
    {cmd::kSpace, SpaceCommand},
    {cmd::kNewLine, NewLine},
    {cmd::kLeft, CursorLeft},
    {cmd::kRight, CursorRight},
    {cmd::kUp, CursorUp},
    {cmd::kDown, CursorDown},
    {cmd::kPageUp, PageUp},
    {cmd::kPageDown, PageDown},
    {cmd::kInsertKey, InsertKeyToggle},
    {cmd::kHome, LineStart},
    {cmd::kEnd, LineEnd},
    {cmd::kLineStart, LineStart},
    {cmd::kLineEnd, LineEnd},
    {cmd::kDeleteLine, DeleteCursorLine},
    {cmd::kInsertLine, InsertEmptyLine},
    {cmd::kPasteLine, PasteDeletedLine},
    {cmd::kReleaseMark, ReleaseMark},
    {cmd::kDeleteRight, DeleteToLineEnd},
    {cmd::kDeleteLeft, DeleteWordBefore},
    {cmd::kNextWord, NextWord},
    {cmd::kPreviousWord, PreviousWord},
    {cmd::kDeleteNextWord, DeleteToNextWord},
    {cmd::kRepeatSearch, RepeatSearch},
    {cmd::kScreenTop, ScreenTop},
    {cmd::kScreenEnd, ScreenBottom},
    {cmd::kInsertModeToggle, ToggleInsertMode},
    {cmd::kLineNumbersToggle, ToggleLineNumbers},
    {cmd::kBlockBoxToggle, ToggleBoxMode},
    {cmd::kBlockCopy, BlockCopy},
    {cmd::kBlockPaste, BlockPaste},
    {cmd::kBlockDelete, BlockDelete},
    {cmd::kFileTop, FileTop},
    {cmd::kFileEnd, FileEnd},
    {cmd::kSave, SaveCommand},
    {cmd::kDiscard, DiscardCommand},
    {cmd::kSaveAndExit, SaveAndExitCommand},
    {cmd::kLineInfo, ShowLineInfo},
    {cmd::kMatchingBracket, MatchBracket},
    {cmd::kKeywordHelp, KeywordHelp},
    {cmd::kKanaKanjiSettings, OpenKanaKanjiSettings},
    {cmd::kInlineConversion, InlineConversionCommand},
    {cmd::kKanaKanjiSwitch, KanaKanjiSwitch},
    {cmd::kRegisterSearchString, RegisterSearchString},
    {cmd::kClearSearchStrings, ClearSearchStrings},
    {cmd::kMemReport, ShowMemoryReport},
    {cmd::kUndoDialog, OpenUndoDialog},
    {cmd::kGoToLine, GoToLineDialog},
    {cmd::kEditRetrieve, UndoLastGroup},
    {cmd::kScrollUp, ScrollBackOneLine},
    {cmd::kScrollDown, ScrollForwardOneLine},
    {cmd::kTagJump, TagJump},
    {cmd::kFunctionReference, FunctionReference},
    {cmd::kPipeShell, OpenPipeShell},
    {cmd::kFunctionList, OpenFunctionList},
    {cmd::kExtend1, Extend1},
    {cmd::kExtend2, Extend2},
    {cmd::kRecordMacro, ToggleMacroRecording},
    {cmd::kShowToolbar, ToggleToolbar},
    {cmd::kShowMenuBar, ToggleMenuBar},
    {cmd::kRunMacro, RunMacro},
    {cmd::kFileMenu, OpenFileMenu},
    {cmd::kEditMenu, OpenEditMenu},
    {cmd::kOptionsMenu, OpenOptionsMenu},
    {cmd::kHelpMenu, OpenHelpMenu},
};
// Stops the build when a row is added or lost without this number being changed. It counts rows
// only, so it does not notice a repeated id or a row with the wrong handler.
static_assert(std::size(kRegistrations) == 68);

}  // namespace

void InitCommands()
{
    // The table and the key maps come first, since the steps below put handlers and bindings into
    // them.
    CreateCommandTable();
    BuildKeyMaps();
    for (const Registration& registration : kRegistrations) {
        // Rows go in from top to bottom, which is how the list's order reaches the table.
        RegisterCommand(registration.id, registration.handler);
    }
    // Applied once the commands are registered, so the default keys refer to commands already in
    // the table.
    ApplyDefaultBindings();
    ResetKanaKanjiSettings();
    EndShiftMarkingRun();
}

