// Splitting a file image into parts that can be cut into lines each on its
// own, so that several threads can index one image.
#pragma once

#include <cstddef>
#include <vector>

#include "store/line_scanner.h"

struct ImagePart {
    const char* from = nullptr;  // where the part's first line starts
    const char* to = nullptr;    // one past its last line
};

// A first part of about `firstBytes` bytes, then up to `parts` - 1 parts of
// about equal size.  A part boundary lies at a line end that begins after a
// line byte (a CR or LF whose predecessor is neither), so the pairing of CR
// and LF cannot differ from a scan of the whole image; a stretch without one
// stays with the part before it.
std::vector<ImagePart> SplitAtLineEnds(const char* begin, const char* end, std::size_t firstBytes,
                                       std::size_t parts);

// A scanner for a part: the first part starts as the image does, the others
// as any line after a line end.
LineScanner ScannerFor(const ImagePart& part, bool first);
