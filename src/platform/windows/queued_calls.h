// Layer code that must talk to window procedures on behalf of a Qt event
// (ask a window something and keep the answer) runs later from the message
// loop, through a hidden window of the layer's, never inside the Qt handler.
// Private to the layer.
#pragma once

#include <functional>

#include "platform/types.h"

namespace layer {

// Makes the hidden window when it is missing.  It is a window with a
// procedure, so this must not be called from a Qt event handler.
void PrepareQueuedCalls();

// Queues `call`; false when the hidden window was never prepared.
bool RunFromQueue(std::function<void()> call);

// Frees the call a WM_LAYER_RUN carries that will never run (its queue went).
void DiscardQueuedCall(MPARAM mp1);

}  // namespace layer
