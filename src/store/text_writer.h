// The saved form of the text, written through a large buffer.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct LineIndex;

struct TextWritten {
    bool ok = false;           // every byte reached the file
    bool endsEarly = false;    // a 0x1A in a line, or a NUL starting a later line:
                               // a load would stop there
};

// The file the image was read from, open, while it still holds exactly the
// image's bytes: long stretches of unchanged lines are then copied from it
// inside the system instead of being written from memory.
struct ImageSource {
    HFILE file = NULLHANDLE;
    const char* base = nullptr;  // the image's first byte, at offset 0 of the file
    std::uint32_t size = 0;
};

// Writes the lines of `index` in the saved form.  Takes the text-store lock.
TextWritten WriteText(HFILE file, const LineIndex& index, const ImageSource* source = nullptr);
