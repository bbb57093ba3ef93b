// Graphics hooks for tests: a fixed-cell font, so pixel arithmetic does not
// depend on the fonts installed, and a copy of any window's image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace testhooks {

// Every single byte `cellWidth` wide, every double-byte character twice
// that, rows `cellHeight` high with the baseline `ascent` below their top.
// Width 0 turns the hook off.
void UseFixedCellFont(int cellWidth, int cellHeight, int ascent);

// While set, text and fills are not rendered into the windows' images and
// the screen is not asked to show anything new; the drawing calls still
// run, are recorded (RecordDrawnTexts) and move the current position.  For
// tests that drive thousands of keys and read the text, not the pixels.
// Reset() does not clear it; the test does.
void SkipPixels(bool skip);

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows from the top

    std::uint32_t At(int x, int yFromTop) const
    {
        return pixels[static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The window's backing image, with or without the text cursor drawn over it.
WindowImage GrabWindowImage(HWND hwnd, bool withCursor);
// What the screen shows of the window's widget and the children over it,
// as last composed: pixels that were not asked to be shown again keep what
// they showed before.
WindowImage GrabShownWindow(HWND hwnd);

// From this call on, every text drawn on a presentation space of `hwnd`
// (NULLHANDLE: none) is kept, CP932, in the order drawn.
void RecordDrawnTexts(HWND hwnd);
std::vector<std::string> DrawnTexts();

}  // namespace testhooks

namespace testhooks {

// Saves what the window and its children show, as a PNG; false on failure.
bool SaveWindowPicture(HWND hwnd, const char* path);

}  // namespace testhooks

namespace testhooks {

// The pixels of a bitmap (empty for an unknown handle), and of the picture
// toolbar item `id` shows now.
WindowImage BitmapPixels(HBITMAP bitmap);
WindowImage ToolbarItemPicture(HWND toolbar, USHORT id);

}  // namespace testhooks
