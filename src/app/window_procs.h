// The window procedures of the editor's main window: the subclassed frame,
// the client (forwarding and frame-level painting) and the edit window, the
// hub that receives keys, mouse and the editor's own messages.
#pragma once

#include "platform/types.h"

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EditWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Class name of the edit window.
inline constexpr char kEditWindowClass[] = "Editor";
inline constexpr ULONG kEditWindowId = 2;
