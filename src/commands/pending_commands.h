// Stand-ins for the commands and steps whose work is built later (typing,
// line breaking, deletion, blocks, undo, search, tag jumps, key macros).
// Each changes nothing; it only notes that it was asked for, so that what
// calls it can be checked now.  The real handler replaces its stand-in in
// the command table when it lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pending {

struct Request {
    std::string what;          // the stand-in's name
    std::uint32_t detail = 0;  // the typed character, the key flags
};
// What was asked for since the last ForgetRequests, oldest first.
const std::vector<Request>& Requests();
void ForgetRequests();

// Steps the keyboard dispatch takes itself.
void InsertCharacter(std::uint16_t character);
void RecordMacroKey(MPARAM flagsWord, MPARAM characterWord);
// The bracket around everything a pipe shell inserts.
void BeginUndoGroup();
void EndUndoGroup();

// Command handlers.
void ToggleAutoIndent();      // 134
void DeleteBeforeCursor();    // 65
void DeleteAtCursor();        // 56
void TabCommand();            // 67
void SpaceCommand();          // 66
void NewLine();               // 68, and every Enter key
void InsertKeyToggle();       // 55
void InsertModeToggle();      // 132
void DeleteLine();            // 108
void InsertEmptyLine();       // 109
void PasteDeletedLine();      // 110
void DeleteToLineEnd();       // 160
void DeleteWordBefore();      // 161
void DeleteToNextWord();      // 120
void RepeatSearch();          // 130
void ToggleBoxMode();         // 140
void BlockCopy();             // 137
void BlockPaste();            // 138
void BlockDelete();           // 139
void MatchBracket();          // 158
void KeywordHelp();           // 153
void RegisterSearchString();  // 150
void ClearSearchStrings();    // 151
void GoToLineDialog();        // 127
void EditRetrieve();          // 163
void TagJump();               // 214
void FunctionReference();     // 217
void ToggleMacroRecording();  // 165
void RunMacro();              // 164

}  // namespace pending
