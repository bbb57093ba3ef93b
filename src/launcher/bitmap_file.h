// Where the picture in a bitmap or icon file lies: the info header to make
// the bitmap from and the bits to fill it with.  Every offset, size, row
// length and colour table is checked against the file's size first.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/types.h"

struct BitmapLayout {
    std::size_t infoOffset = 0;  // the info header, its colour table after it
    std::size_t bitsOffset = 0;
    LONG height = 0;
};

// "BM" a bitmap; "BA" a bitmap array, of which the first element is used
// (the colour part of an icon element); "IC" / "CI" an icon, its colour
// part.  Nothing for pointers, other kinds, and short, cut or hostile files.
std::optional<BitmapLayout> FindBitmap(const BYTE* file, std::size_t size);
