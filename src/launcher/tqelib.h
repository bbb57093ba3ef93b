// The session-launcher library's exported entry points.
#pragma once

#include "platform/types.h"

struct ExternalFunction;

extern "C" {
// Starts the described program as a session of its own.  The result is not
// used by the editor.
ULONG STARTSESSION(HAB hab, const ExternalFunction* function);
// Turns a picture file into a bitmap selected into hps; 0 on any failure.
HBITMAP GETBITMAP(PCSZ fileName, HPS hps);
}
