// The layer's side of the exit list: running it from the layer's own exit
// paths, and the termination signals that should end the process through it.
#pragma once

#include "platform/types.h"

// Runs the routines not yet run, in order, each with `code`; later calls
// (and a nested DosExit from a routine) run only what is left.
void RunExitListOnce(ULONG code);

// True while the list runs from the atexit hook, after static objects made
// later than the hook were destroyed: Qt's objects must then be left to the
// system, since destroying them reaches into Qt's statics.
bool ExitListRunningLate();

// A descriptor that becomes readable when SIGTERM, SIGINT or SIGHUP arrived.
// The first call installs the handlers; until then the signals keep their
// default action.  -1 when no pipe could be made.
int ExitListSignalFd();

// The same descriptor when the handlers are installed, else -1; never
// installs them, so a program that does not take the signals keeps their
// default action.
int ExitListInstalledSignalFd();

// The number of a signal that arrived and was not yet taken, or 0.
int ExitListTakeSignal();
