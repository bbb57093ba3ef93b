// Reading bitmap info headers and rows of bits, without the window system:
// the decoder the layer's bitmaps use and the fuzz target drives.  Every
// read stays within the bytes the caller says are there.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace layer {

struct BitmapForm {
    ULONG headerSize = 0;
    ULONG width = 0;
    ULONG height = 0;
    USHORT bitCount = 0;
    ULONG tableEntries = 0;
    ULONG entrySize = 0;  // 3 for the old form, 4 for the extended one

    ULONG TableBytes() const { return tableEntries * entrySize; }
    ULONG RowBytes() const { return (width * bitCount + 31) / 32 * 4; }
};

// Reads the header at `header`, of which `available` bytes may be read;
// false for a short header, another form, depth or compression, or a side
// of 0 or above 8192.
bool ReadBitmapForm(const BYTE* header, ULONG available, BitmapForm* form);

// Decodes one row (RowBytes() bytes) into `width` pixels 0xFFRRGGBB; an
// index beyond the table gives black.
void DecodeBitmapRow(const BYTE* row, const BYTE* table, const BitmapForm& form, std::uint32_t* pixels);

}  // namespace layer
