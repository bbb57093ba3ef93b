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
};
void ScriptMessageBoxes(bool enabled);
void QueueMessageBoxAnswer(ULONG answer);
const std::vector<MessageBoxCall>& MessageBoxCalls();

// Alarms and beeps are counted whether or not a test looks.
int AlarmCount(ULONG style);
int BeepCount();

// Resets every recording and script to its start state.
void Reset();

}  // namespace testhooks
