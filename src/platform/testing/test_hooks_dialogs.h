// Dialog hooks for tests: a user's clicks, double-clicks and Enter on a
// dialog's controls.  Clicks take the window system's input path, so that
// disabled controls and windows blocked by a modal dialog ignore them as
// they ignore the user; the controls notify as for a real user (queued).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace testhooks {

enum class ClickModifier { None, Ctrl, Shift };

// Clicks item `index` of the list box `list` (scrolled into view first, as
// a user would), with the modifier held.  False when there is no such item.
bool ClickListItem(HWND list, int index, ClickModifier modifier = ClickModifier::None);
bool DoubleClickListItem(HWND list, int index);

// Drops the list of the drop-down combination box `box` down, as its arrow
// does; the list's items are then clicked with ClickListItem on the box.
bool OpenComboBoxList(HWND box);

// Gives the list box the keyboard focus and presses Enter in it.
bool PressEnterInList(HWND list);

// Clicks the middle of the push button.  False when it is no push button.
bool ClickButton(HWND button);

// A left click at (x, y) of `hwnd` (its own coordinates, origin bottom left).
void ClickWindow(HWND hwnd, LONG x, LONG y);

// How far the list box can be scrolled sideways, in pixels (0: not at all).
int ListScrollWidth(HWND list);

// Whether the widget the user works with in the control takes input.
bool ControlIsEnabled(HWND control);

// Whether the window's top-level window is the active one.
bool WindowIsActive(HWND hwnd);

// The items of the context menu Qt gives the entry field `field` (its own
// undo, cut, copy, paste, ...), CP932, separators left out.
std::vector<std::string> EntryFieldContextMenuItems(HWND field);

}  // namespace testhooks
