// The program's outermost frame: start-up, the message loop, shut-down and
// the exit-list routine.
#pragma once

#include "platform/types.h"

// Runs the editor: start-up, the message loop until WM_QUIT, shut-down.
// Returns the process's exit code.
int TqeMain(int argc, char** argv);

// The start-up steps up to the message loop.  False when start-up failed
// (the failure has been reported); *exitCode tells what main returns then.
bool StartEditor(int argc, char** argv, int* exitCode);

// The message loop: WinGetMsg / WinDispatchMsg until WM_QUIT.
void RunMessageLoop();

// Takes down the frame, the message queue and the window system.
void ShutDownEditor();

// Runs on every end of the process; finds nothing to do after ShutDownEditor.
void ExitCleanup(ULONG terminationCode);
