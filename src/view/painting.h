// Painting of the view: the status line, the current line, the whole view.
#pragma once

// Redraws the status line.  Without windows it does nothing.
void DrawStatusLine();
