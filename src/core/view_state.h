// The view of the text: which lines and columns the edit window shows, where
// the cursor stands, the character cell, and the pixel position of every byte
// of the current line.  The current line is TopLine + CursorRow.  Owned by
// the window thread.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr int kCharPositionCount = 257;

struct ViewState {
    std::int32_t topLine = 0;       // line shown in row 0
    std::int32_t cursorRow = 0;     // 0 = top row
    std::int32_t leftColumn = 0;    // byte column at the left edge
    std::int32_t cursorColumn = 0;  // relative to leftColumn
    std::int32_t paintedTopLine = 0;     // what the window's pixels show
    std::int32_t paintedLeftColumn = 0;
    std::int16_t cursorX = 0;
    std::int16_t cursorYOffset = 0;      // cellHeight * cursorRow
    RECTL editRect{};                    // the edit window in its own coordinates
    std::uint32_t cellHeight = 0;
    std::uint32_t cellWidth = 0;
    std::uint16_t visibleRows = 0;       // whole rows that fit, less one
    std::uint16_t visibleColumns = 0;
    std::uint32_t snapAlternate = 0;
    HPS editPs = NULLHANDLE;             // the edit window's presentation space
    LONG textColor = -1;                 // CLR_BLACK
    LONG backColor = -2;                 // CLR_WHITE
    LONG lineNumberWidth = 0;            // pixels, when line numbers are shown
    // Where the frame layout put the status strip and the line-number
    // column, in the frame's coordinates.
    RECTL statusRect{};
    RECTL lineNumberRect{};
    int inlinePreviousLength = 0;        // the input method's last string
    int indexedPercent = -1;             // share of a large text indexed, -1: none shown
};
