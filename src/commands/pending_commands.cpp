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

void RecordMacroKey(MPARAM flagsWord, MPARAM /*characterWord*/)
{
    Note("RecordMacroKey", static_cast<std::uint32_t>(LONGFROMMP(flagsWord)));
}

void RepeatSearch() { Note("RepeatSearch"); }
void MatchBracket() { Note("MatchBracket"); }
void KeywordHelp() { Note("KeywordHelp"); }
void RegisterSearchString() { Note("RegisterSearchString"); }
void ClearSearchStrings() { Note("ClearSearchStrings"); }
void GoToLineDialog() { Note("GoToLineDialog"); }
void TagJump() { Note("TagJump"); }
void FunctionReference() { Note("FunctionReference"); }
void ToggleMacroRecording() { Note("ToggleMacroRecording"); }
void RunMacro() { Note("RunMacro"); }

}  // namespace pending
