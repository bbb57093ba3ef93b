// Hooks that tests use to drive and observe the layer.  They are inert until
// a test turns them on.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/types.h"

namespace testhooks {

// Message boxes: while scripted no box is shown; each call is recorded and
// answered from the queue, or with the style's first button (MBID_OK or
// MBID_YES) when the queue is empty.
struct MessageBoxCall {
    HWND owner;
    std::string text;   // CP932
    std::string title;  // CP932, empty for the default title
    ULONG windowId;
    ULONG style;
    // For a box really shown (answered with kAnswerWithEsc): where it stood
    // on the desktop, and how many windows still waited for their paint.
    RECTL shownAt{0, 0, 0, 0};
    int windowsAwaitingPaint = -1;
};
void ScriptMessageBoxes(bool enabled);
void QueueMessageBoxAnswer(ULONG answer);
// Queued as an answer: that box is really shown and Esc is pressed in it, so
// it answers as the user's Esc would.
inline constexpr ULONG kAnswerWithEsc = 0xFFFFFFFE;
const std::vector<MessageBoxCall>& MessageBoxCalls();

// File dialogs: while scripted no dialog is shown; each call is recorded and
// answered from the queue, or with DID_CANCEL when the queue is empty.  An
// answer of DID_OK names the chosen file as a host path (UTF-8); a name that
// has no exact CP932 form is refused with an alarm, as the real dialog does,
// and the next answer is taken.  `pressHelp` first presses the dialog's Help
// button, which sends WM_HELP to the caller's procedure.  `pressF1Shown`
// shows the real dialog instead, presses F1 in it as the user's key, and
// cancels it once the help request has run.
struct FileDialogCall {
    HWND owner;
    ULONG flags;
    std::string title;        // CP932
    std::string okButton;     // CP932
    std::string initialFile;  // CP932
};
struct FileDialogAnswer {
    ULONG result;              // DID_OK or DID_CANCEL
    std::string hostPath;      // UTF-8, with DID_OK
    bool pressHelp = false;
    bool pressF1Shown = false;
};
void ScriptFileDialogs(bool enabled);
void QueueFileDialogAnswer(const FileDialogAnswer& answer);
const std::vector<FileDialogCall>& FileDialogCalls();

// What the help viewer last asked to show (texts in UTF-8); all empty when
// no help was shown.
struct HelpViewerView {
    bool visible = false;
    std::string title;
    std::string text;
    USHORT panel = 0;  // 0 for the using-help text and the index
    bool indexShown = false;
    std::vector<std::string> indexWords;
    std::vector<std::string> pictures;  // the panel's pictures, file names
    int picturesDrawn = 0;              // of those, the ones whose image was read
    std::vector<std::string> selectedIndexWords;
};
HelpViewerView HelpViewerSnapshot();
// Clicks the index entry `word` (UTF-8) of the help window shown last;
// false when there is none.
bool ClickHelpIndexWord(const std::string& word);

// The arguments Qt was constructed with (UTF-8).
std::vector<std::string> QtArguments();

// Alarms and beeps are counted whether or not a test looks.
int AlarmCount(ULONG style);
int BeepCount();

// Resets every recording and script to its start state.
void Reset();

}  // namespace testhooks
