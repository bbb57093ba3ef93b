// The session-launcher library's exported entry points.
#pragma once

#include "launcher/external_function.h"
#include "platform/types.h"

extern "C" {
// Starts the described program as a session of its own: 1 when nothing was
// started because there is nothing to start or the user cancelled the
// parameters dialog, else the session start's own result (0 = started).
ULONG STARTSESSION(HAB hab, const ExternalFunction* function);
// Turns a picture file into a bitmap selected into hps; 0 on any failure.
HBITMAP GETBITMAP(PCSZ fileName, HPS hps);
}
