#include "app/window_procs.h"
#include "platform/win.h"

// The frame subclass.  The standard procedure stays in the frame's QWL_USER
// word; the status strip, line-number column and toolbar it adds to the
// layout come with the screen view, until then the layout is the standard
// one.
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto previous = reinterpret_cast<PFNWP>(WinQueryWindowULong(hwnd, QWL_USER));
    return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}
