// Moving the view by a few rows or columns: the window's pixels move and
// only what came into view is drawn; and the scroll bars' notifications.
#pragma once

#include "platform/types.h"

// Makes the pixels follow TopLine - PaintedTopLine rows of change.
void ScrollViewVertically();
// Makes the pixels follow LeftColumn - PaintedLeftColumn columns of change.
void ScrollViewHorizontally();

// WM_VSCROLL / WM_HSCROLL reaching the main window.
void OnVerticalScroll(MPARAM mp2);
void OnHorizontalScroll(MPARAM mp2);
