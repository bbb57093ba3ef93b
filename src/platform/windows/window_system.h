// The layer's window objects: the table behind every HWND, the class table,
// and the window thread's message queue.  Private to the layer.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win.h"

class QWidget;

namespace layer {

inline constexpr std::size_t kWindowWords = 4;

struct WindowClass {
    PFNWP proc = nullptr;
    ULONG style = 0;
};

struct Window {
    HWND handle = NULLHANDLE;
    std::string className;
    PFNWP proc = nullptr;
    ULONG classStyle = 0;
    ULONG style = 0;
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    ULONG id = 0;
    std::string text;  // CP932, exactly as set
    std::array<std::uintptr_t, kWindowWords> words{};
    QWidget* widget = nullptr;  // owned by Qt's parent chain; null for placeholders
    ULONG frameFlags = 0;       // creation flags, for frame windows
    bool invalid = false;
    bool hiddenByLayout = false;  // a frame control the frame layout gave no room
    bool settingPosition = false;  // inside WinSetWindowPos
    // A queued WM_SIZE from Qt's side: the size it started from.  The message
    // carries the size the window has when it is taken from the queue, so a
    // burst of resizes ends in one message with the final size.
    bool sizeQueued = false;
    USHORT sizeFromCx = 0;
    USHORT sizeFromCy = 0;
    bool destroying = false;
};

// Window table.  Only the window thread touches it.
Window* Find(HWND hwnd);
Window& Create(const std::string& className, PFNWP proc, ULONG classStyle, HWND parent, HWND owner,
               ULONG id, ULONG style);
std::vector<HWND> ChildrenOf(HWND parent);
void Forget(HWND hwnd);
const WindowClass* FindClass(const std::string& name);
// Every live window, oldest first.
std::vector<HWND> AllWindows();

// The window under a Qt widget, for the widget's event handlers.
QWidget* WidgetOf(HWND hwnd);

// Keeps a window's widget, undestroyed, for the process's last moments (see
// ExitListRunningLate).
void Abandon(QWidget* widget);

// The queue: posting is thread-safe; the rest belongs to the window thread.
void Post(const QMSG& msg);
bool IsWindowThread();
// Empties the queue (when it is destroyed).
void DropQueuedMessages();
// Brings the screen up to date before a nested loop covers it (a message
// box): the queued size changes are taken, then every window waiting for
// its paint is painted, so that the box does not stand over empty windows.
void PaintPendingWindows();
// How many live windows wait for their paint.
int WindowsAwaitingPaint();

}  // namespace layer

class QRect;

namespace layer {

// Makes a window of the layer's own (frames and their controls use it with
// their own procedures); sends WM_CREATE and shows it when WS_VISIBLE.
HWND CreateLayerWindow(HWND parent, const std::string& className, PFNWP proc, ULONG classStyle,
                       PCSZ text, ULONG style, const QRect& oldRect, HWND owner, ULONG id,
                       void* ctlData, bool withWidget);

}  // namespace layer
