// The layer's side of the test hooks: what the calls report to them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/testing/test_hooks.h"

namespace testhooks::internal {

// Records the call; answers when message boxes are scripted, else nothing.
std::optional<ULONG> TakeMessageBox(const MessageBoxCall& call);
// What the last recorded box looked like on the screen.
void NoteShownMessageBox(const RECTL& shownAt, int windowsAwaitingPaint);
void CountAlarm(ULONG style);
// True when file dialogs are scripted; the call is then recorded.
bool TakeFileDialogCall(const FileDialogCall& call);
// The next scripted answer (DID_CANCEL when none is queued).
FileDialogAnswer NextFileDialogAnswer();
void CountBeep();
// Text drawn on a presentation space of `window`.
void NoteDrawnText(HWND window, std::string_view text);

}  // namespace testhooks::internal
