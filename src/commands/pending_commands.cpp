#include "commands/pending_commands.h"

namespace pending {

namespace {

std::vector<Request>& Log()
{
    static std::vector<Request> requests;
    return requests;
}

void Note(const char* what, std::uint32_t detail = 0) { Log().push_back(Request{what, detail}); }

}  // namespace

const std::vector<Request>& Requests() { return Log(); }
void ForgetRequests() { Log().clear(); }

void InsertCharacter(std::uint16_t character) { Note("InsertCharacter", character); }
void RecordMacroKey(MPARAM flagsWord, MPARAM /*characterWord*/)
{
    Note("RecordMacroKey", static_cast<std::uint32_t>(LONGFROMMP(flagsWord)));
}
void BeginUndoGroup() { Note("BeginUndoGroup"); }
void EndUndoGroup() { Note("EndUndoGroup"); }

void ToggleAutoIndent() { Note("ToggleAutoIndent"); }
void DeleteBeforeCursor() { Note("DeleteBeforeCursor"); }
void DeleteAtCursor() { Note("DeleteAtCursor"); }
void TabCommand() { Note("TabCommand"); }
void SpaceCommand() { Note("SpaceCommand"); }
void NewLine() { Note("NewLine"); }
void InsertKeyToggle() { Note("InsertKeyToggle"); }
void InsertModeToggle() { Note("InsertModeToggle"); }
void DeleteLine() { Note("DeleteLine"); }
void InsertEmptyLine() { Note("InsertEmptyLine"); }
void PasteDeletedLine() { Note("PasteDeletedLine"); }
void DeleteToLineEnd() { Note("DeleteToLineEnd"); }
void DeleteWordBefore() { Note("DeleteWordBefore"); }
void DeleteToNextWord() { Note("DeleteToNextWord"); }
void RepeatSearch() { Note("RepeatSearch"); }
void ToggleBoxMode() { Note("ToggleBoxMode"); }
void BlockCopy() { Note("BlockCopy"); }
void BlockPaste() { Note("BlockPaste"); }
void BlockDelete() { Note("BlockDelete"); }
void MatchBracket() { Note("MatchBracket"); }
void KeywordHelp() { Note("KeywordHelp"); }
void RegisterSearchString() { Note("RegisterSearchString"); }
void ClearSearchStrings() { Note("ClearSearchStrings"); }
void GoToLineDialog() { Note("GoToLineDialog"); }
void EditRetrieve() { Note("EditRetrieve"); }
void TagJump() { Note("TagJump"); }
void FunctionReference() { Note("FunctionReference"); }
void ToggleMacroRecording() { Note("ToggleMacroRecording"); }
void RunMacro() { Note("RunMacro"); }

}  // namespace pending
