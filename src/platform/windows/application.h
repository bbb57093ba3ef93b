// The layer's hold on Qt: the application object, pumping its events, and
// the process's arguments as the program was started with them.
#pragma once

namespace layer {

// Runs Qt's pending events (waiting for one when `wait` is set).  False when
// there is no Qt application to pump.
bool PumpQt(bool wait);

// Acts on a termination signal that arrived, outside any Qt event handler.
void TakePendingSignal();

// The program's name, the one argument Qt is constructed with (kept by the
// entry wrapper): the rest of the command line is the program's alone, so
// Qt's own options (-reverse, -platform, ...) are never taken from it.
void KeepProgramName(const char* name);

}  // namespace layer
