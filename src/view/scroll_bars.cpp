#include "view/scroll_bars.h"

// The scroll-bar arithmetic arrives with the screen view; until then there
// is nothing on screen to bring in line.
void RefreshScrollBars() {}
