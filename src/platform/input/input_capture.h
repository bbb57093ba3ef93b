// Pumping Qt while the program is busy, so that input the user already gave
// becomes visible without any window procedure running.  Private to the
// layer.
#pragma once

namespace layer {

// Runs Qt's pending events once in input-capture mode: key strokes become
// queued WM_CHAR for the focus window and update the key-state table, mouse
// and input-method events are held back until a later pump, paint events only
// copy the windows' images to the screen.
void PumpCapturingInput();

}  // namespace layer
