// The frame's two scroll bars and the arithmetic that maps the text onto
// their fixed ranges: single-precision scales, truncation toward zero,
// 16-bit bar values.
#pragma once

#include <cstdint>

// Scale of the vertical bar for a line count and the visible rows.
float VerticalScale(std::int32_t lineCount, int visibleRows);
// Scale of the horizontal bar: the bar always stands for 256 columns or more.
float HorizontalScale(int numerator, int visibleColumns);
// A line or column to a bar position and back, truncating.
std::uint16_t ToBarPosition(std::int32_t value, float scale);
std::int32_t FromBarPosition(std::uint16_t position, float scale);

// Range, position and thumb of both bars from the view.
void RefreshScrollBars();
// The same with the horizontal bar at its start.
void ResetScrollBars();
// Bar position from TopLine (LeftColumn), then a full repaint.
void SyncVerticalBar();
void SyncHorizontalBar();

// The scales in force since the last refresh or reset.
float CurrentVerticalScale();
float CurrentHorizontalScale();
