// The saved form of the text, written through a large buffer.
#pragma once

#include "platform/types.h"

struct LineIndex;

struct TextWritten {
    bool ok = false;           // every byte reached the file
    bool endsEarly = false;    // a 0x1A in a line, or a NUL starting a later line:
                               // a load would stop there
};

// Writes the lines of `index` in the saved form.  Takes the text-store lock.
TextWritten WriteText(HFILE file, const LineIndex& index);
