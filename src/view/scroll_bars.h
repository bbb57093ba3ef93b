// Scroll-bar upkeep for the view.
#pragma once

// Brings both scroll bars in line with the text and the view.  Without
// windows (before start-up, in store tests) it does nothing.
void RefreshScrollBars();
