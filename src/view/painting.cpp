#include "view/painting.h"

// The status line is drawn once the screen view exists; until then there is
// no status strip to draw into.
void DrawStatusLine() {}
