// Input hooks for tests: Qt mouse, drag and input-method events handed to a
// window's widget, so that they go through the layer's real translation
// (the offscreen platform has no mouse, file manager or input method), and
// views of the Qt side the program cannot see.  Coordinates are the window's
// own (origin bottom left, y upwards); texts are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace testhooks {

enum class MouseAction { Press, Release, DoubleClick, Move };

// A mouse event with `button` (1 or 2; 0 for a move with no button held)
// at (x, y) of `hwnd`.  From the first call on, WinQueryPointerPos answers
// the position of the last injected event.
void InjectMouse(HWND hwnd, MouseAction action, int button, LONG x, LONG y);

// The pointer shape Qt shows over the window: SPTR_WAIT, SPTR_TEXT or
// SPTR_ARROW.
LONG PointerShape(HWND hwnd);

// The preedit `text` with its cursor before character `cursor`, or hidden
// when `cursor` is negative.
void InjectPreedit(HWND hwnd, std::string_view text, int cursor);
// Committed text; the preedit ends with it.
void InjectCommit(HWND hwnd, std::string_view text);
// Where Qt would place the conversion window for `hwnd`.
RECTL InputMethodRectangle(HWND hwnd);
// The text of the frame's preedit popup, empty while it is hidden.
std::string PreeditPopupText(HWND frame);
// Where the frame's preedit popup stands, in the coordinates of `hwnd` (the
// window whose preedit it shows), and the font it shows the text in.
struct PreeditPopupView {
    bool shown = false;
    RECTL rect{};
    std::string family;  // UTF-8
    int textHeight = 0;  // the font's ascent + descent, pixels
};
PreeditPopupView PreeditPopupOf(HWND frame, HWND hwnd);

// Drags `items` (host paths, or URLs such as "http://host/a") from outside
// the program onto (x, y) of `hwnd` and drops them there, as a file manager
// would, offering a copy or a move.
struct DropOutcome {
    bool entered = false;   // the drag was taken on entering
    bool dropped = false;   // the drop was taken
    bool asCopy = false;    // ... as a copy
};
DropOutcome InjectDrop(HWND hwnd, const std::vector<std::string>& items, LONG x, LONG y);

// Presses and releases the mouse on a part of a frame scroll bar.
enum class ScrollBarPart { LineUp, LineDown, PageUp, PageDown };
void ClickScrollBar(HWND bar, ScrollBarPart part);
// Takes the bar's slider with the mouse, moves it to where `position` would
// stand, and lets it go.
void PressScrollBarSlider(HWND bar);
void MoveScrollBarSlider(HWND bar, int position);
void ReleaseScrollBarSlider(HWND bar);
// Turns the mouse wheel over the window (a scroll bar, or any other) by
// `notches` (positive: away from the user), with Shift held if asked.
void TurnWheelOver(HWND window, int notches, bool shift = false);

struct ScrollBarView {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int pageStep = 0;
};
ScrollBarView ViewOfScrollBar(HWND bar);

}  // namespace testhooks
