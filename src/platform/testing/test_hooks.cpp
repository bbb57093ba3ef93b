/*
 * Holds the scripts and recordings for message boxes, file dialogs, alarms and beeps in one shared
 * state guarded by a mutex. Tests turn scripting on and queue answers; the functions in `internal`
 * record calls and take the answers in the order queued. Reset brings everything back to the
 * start.
 */
#include "platform/windows/lasting.h"
#include "platform/testing/test_hooks_internal.h"

#include <map>
#include <mutex>

#include "platform/testing/test_hooks_memory.h"
#include "platform/win.h"

namespace testhooks {
namespace {

struct HookState {
    std::mutex mutex;
    bool scriptBoxes = false;
    std::deque<ULONG> answers;
    std::vector<MessageBoxCall> calls;
    std::map<ULONG, int> alarms;
    int beeps = 0;
    bool scriptFileDialogs = false;
    std::deque<FileDialogAnswer> fileAnswers;
    std::vector<FileDialogCall> fileCalls;
};

HookState& State()
{
    return layer::Lasting<HookState>();
}

ULONG FirstButton(ULONG style)
{
    // The low four bits select the group of buttons; icon and default-button flags are masked off,
    // so MB_YESNO with an icon still gives MBID_YES.
    const ULONG buttons = style & 0x000F;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MBID_YES : MBID_OK;
}

}  // namespace

void ScriptMessageBoxes(bool enabled)
{
    std::lock_guard lock(State().mutex);
    State().scriptBoxes = enabled;
}

void QueueMessageBoxAnswer(ULONG answer)
{
    std::lock_guard lock(State().mutex);
    State().answers.push_back(answer);
}

// This is the live list, not a copy: later calls grow it and Reset empties it.
const std::vector<MessageBoxCall>& MessageBoxCalls() { return State().calls; }

void ScriptFileDialogs(bool enabled)
{
    std::lock_guard lock(State().mutex);
    State().scriptFileDialogs = enabled;
}

void QueueFileDialogAnswer(const FileDialogAnswer& answer)
{
    std::lock_guard lock(State().mutex);
    State().fileAnswers.push_back(answer);
}

const std::vector<FileDialogCall>& FileDialogCalls() { return State().fileCalls; }

int AlarmCount(ULONG style)
{
    std::lock_guard lock(State().mutex);
    // operator[] adds a zero entry for a style not yet counted, so even this query writes to the
    // map.
    return State().alarms[style];
}

int BeepCount()
{
    std::lock_guard lock(State().mutex);
    return State().beeps;
}

void Reset()
{
    HookState& s = State();
    std::lock_guard lock(s.mutex);
    s.scriptBoxes = false;
    s.answers.clear();
    s.calls.clear();
    s.alarms.clear();
    s.beeps = 0;
    s.scriptFileDialogs = false;
    s.fileAnswers.clear();
    s.fileCalls.clear();
    RefuseMemoryObjects(0);
}

namespace internal {

std::optional<ULONG> TakeMessageBox(const MessageBoxCall& call)
{
    HookState& s = State();
    std::lock_guard lock(s.mutex);
    // Recorded before the script is checked, so boxes really shown are listed too; file dialogs
    // are recorded only while scripted.
    s.calls.push_back(call);
    if (!s.scriptBoxes) {
        return std::nullopt;
    }
    if (s.answers.empty()) {
        return FirstButton(call.style);
    }
    const ULONG answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

void NoteShownMessageBox(const RECTL& shownAt, int windowsAwaitingPaint)
{
    HookState& s = State();
    std::lock_guard lock(s.mutex);
    // Completes the newest call, so TakeMessageBox must have come first. After a Reset there is
    // nothing to complete.
    if (!s.calls.empty()) {
        s.calls.back().shownAt = shownAt;
        s.calls.back().windowsAwaitingPaint = windowsAwaitingPaint;
    }
}

void CountAlarm(ULONG style)
{
    std::lock_guard lock(State().mutex);
    ++State().alarms[style];
}

bool TakeFileDialogCall(const FileDialogCall& call)
{
    HookState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.scriptFileDialogs) {
        return false;
    }
    s.fileCalls.push_back(call);
    return true;
}

// Separate from TakeFileDialogCall because one recorded call can use up several answers when a
// name is refused.
FileDialogAnswer NextFileDialogAnswer()
{
    HookState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fileAnswers.empty()) {
        return FileDialogAnswer{DID_CANCEL, {}};
    }
    FileDialogAnswer answer = s.fileAnswers.front();
    s.fileAnswers.pop_front();
    return answer;
}

void CountBeep()
{
    std::lock_guard lock(State().mutex);
    ++State().beeps;
}

}  // namespace internal
}  // namespace testhooks
