// Creating and destroying windows, their procedures, words, ids and texts.
#include <QWidget>

#include <cstring>
#include <vector>

#include "platform/windows/coordinates.h"
#include "platform/cp932.h"
#include "platform/graphics/graphics_state.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/system/exit_list_internal.h"
#include "platform/windows/lasting.h"
#include "platform/windows/layer_widget.h"
#include "platform/windows/window_system.h"

namespace {

// Creates and destroys windows and answers queries about them, working on records in the window
// table that are looked up by handle. Creation makes the record, then the optional Qt widget, then
// sends WM_CREATE and at last shows the widget. Destruction runs the other way in fixed passes:
// WM_DESTROY through the tree, graphics released, widget deleted or parked, records erased. Window
// procedures run in the middle of both paths and may destroy windows, so a record pointer must be
// looked up again after a message is sent.
QWidget* ParentWidget(HWND parent)
{
    return parent == HWND_DESKTOP ? nullptr : layer::WidgetOf(parent);
}

// The window first, then its children: a parent's WM_DESTROY may still talk
// to its children (the client hands the edit window its last message).
void SendDestroy(HWND hwnd)
{
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr || window->destroying) {
        return;
    }
    // Set before the message goes out, so a procedure that calls WinDestroyWindow on its own
    // window from WM_DESTROY does not get the message twice.
    window->destroying = true;
    WinSendMsg(hwnd, WM_DESTROY, 0, 0);
    // ChildrenOf returns a copy, so handlers may erase records while the loop runs; a child
    // already gone fails the lookup above and is skipped.
    for (HWND child : layer::ChildrenOf(hwnd)) {
        SendDestroy(child);
    }
}

// The cursor and image of every window of the tree go while the widgets
// still exist; the records after the widgets are gone.
void ReleaseGraphics(HWND hwnd)
{
    for (HWND child : layer::ChildrenOf(hwnd)) {
        ReleaseGraphics(child);
    }
    WinDestroyCursor(hwnd);
    layer::DropBackingImage(hwnd);
}

void ForgetTree(HWND hwnd)
{
    for (HWND child : layer::ChildrenOf(hwnd)) {
        ForgetTree(child);
    }
    layer::Forget(hwnd);
}

}  // namespace

namespace layer {

HWND CreateLayerWindow(HWND parent, const std::string& className, PFNWP proc, ULONG classStyle,
                       PCSZ text, ULONG style, const QRect& oldRect, HWND owner, ULONG id,
                       void* ctlData, bool withWidget)
{
    // Checked before a record exists, so a refused parent leaves nothing to undo. The desktop has
    // no record and is let through by name.
    if (parent != HWND_DESKTOP && Find(parent) == nullptr) {
        return NULLHANDLE;
    }
    Window& window = Create(className, proc, classStyle, parent, owner, id, style);
    // The handle is kept apart from the reference, which dangles if the WM_CREATE handler destroys
    // the window.
    const HWND hwnd = window.handle;
    if (text) {
        window.text = text;
    }
    if (withWidget) {
        auto* widget = new LayerWidget(hwnd, ParentWidget(parent));
        window.widget = widget;
        widget->setGeometry(ToQt(hwnd, oldRect.x(), oldRect.y(), oldRect.width(), oldRect.height()));
    }
    // A nonzero answer refuses the window. It is then torn down in full, so its procedure also
    // receives WM_DESTROY.
    if (WinSendMsg(hwnd, WM_CREATE, reinterpret_cast<MPARAM>(ctlData), 0) != 0) {
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }
    if (Window* created = Find(hwnd); created && created->widget && (style & WS_VISIBLE)) {
        created->widget->show();
    }
    return hwnd;
}

void Abandon(QWidget* widget)
{
    if (widget != nullptr) {
        Lasting<std::vector<QWidget*>>().push_back(widget);
    }
}

}  // namespace layer

HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                     LONG cy, HWND owner, HWND /*insertBehind*/, ULONG id, void* ctlData,
                     void* /*presParams*/)
{
    const layer::WindowClass* windowClass = className ? layer::FindClass(className) : nullptr;
    if (windowClass == nullptr) {
        return NULLHANDLE;
    }
    // The procedure and style are copied into the window, so registering the class again changes
    // later windows and leaves this one as it is.
    const HWND hwnd = layer::CreateLayerWindow(parent, className, windowClass->proc, windowClass->style,
                                               text, style, QRect(x, y, cx, cy), owner, id, ctlData, true);
    // The program's own windows take the keyboard focus by click and Tab.
    if (QWidget* widget = layer::WidgetOf(hwnd)) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    SendDestroy(hwnd);
    ReleaseGraphics(hwnd);
    // Looked up again because a WM_DESTROY handler may have destroyed the window already; its
    // widget must not be deleted twice.
    if (layer::Window* stillThere = layer::Find(hwnd)) {
        if (ExitListRunningLate()) {
            layer::Abandon(stillThere->widget);
        } else {
            // From here until ForgetTree has run, the child records hold pointers to deleted
            // widgets, so nothing may use them in between.
            delete stillThere->widget;  // Qt deletes the child widgets with it
        }
    }
    ForgetTree(hwnd);
    return TRUE;
}

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) { return layer::Find(hwnd) != nullptr ? TRUE : FALSE; }

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM /*mp1*/, MPARAM /*mp2*/)
{
    switch (msg) {
    case WM_CLOSE:
        // Posted, not sent, so the procedure returns before the queue delivers the WM_QUIT.
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
        return 0;
    case WM_PAINT:
        // Marks the whole window as painted; otherwise it would go on waiting for its paint.
        WinValidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return 0;
    }
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc)
{
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr || proc == nullptr) {
        return nullptr;
    }
    PFNWP previous = window->proc;
    window->proc = proc;
    return previous;
}

// The index is a byte offset that is divided down to a slot. With a four-byte ULONG, 4 gives slot
// 1, and 16 gives slot 4, which is refused because there are four slots, 0 to 3.
BOOL WinSetWindowULong(HWND hwnd, LONG index, std::uintptr_t value)
{
    layer::Window* window = layer::Find(hwnd);
    const auto slot = static_cast<std::size_t>(index) / sizeof(ULONG);
    if (window == nullptr || index < 0 || slot >= layer::kWindowWords) {
        return FALSE;
    }
    window->words[slot] = value;
    return TRUE;
}

// A result of 0 may be a stored zero, an unknown window or an index out of range.
std::uintptr_t WinQueryWindowULong(HWND hwnd, LONG index)
{
    layer::Window* window = layer::Find(hwnd);
    const auto slot = static_cast<std::size_t>(index) / sizeof(ULONG);
    if (window == nullptr || index < 0 || slot >= layer::kWindowWords) {
        return 0;
    }
    return window->words[slot];
}

// Looks at direct children only. Handles grow with each creation and the table is sorted by them,
// so among equal ids the oldest child wins.
HWND WinWindowFromID(HWND parent, ULONG id)
{
    for (HWND child : layer::ChildrenOf(parent)) {
        if (layer::Find(child)->id == id) {
            return child;
        }
    }
    return NULLHANDLE;
}

HWND WinQueryWindow(HWND hwnd, LONG relation)
{
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr) {
        return NULLHANDLE;
    }
    switch (relation) {
    case QW_PARENT:
        return window->parent;
    case QW_OWNER:
        return window->owner;
    default:
        return NULLHANDLE;
    }
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text)
{
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // A control shows its text: it keeps the window text itself.
    if (auto* control = dynamic_cast<layer::ControlWidget*>(window->widget)) {
        control->SetText(text ? text : "");
        return TRUE;
    }
    window->text = text ? text : "";
    if (window->widget && window->widget->isWindow()) {
        window->widget->setWindowTitle(QString::fromStdString(cp932::ToUtf8(window->text)));
    }
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG bufferLength, PSZ buffer)
{
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr || buffer == nullptr || bufferLength <= 0) {
        return 0;
    }
    // One byte is held back for the terminator: a bufferLength of 10 leaves at most 9 bytes of
    // text. The returned length leaves the terminator out.
    const std::string_view text = layer::CutToCharacters(window->text, static_cast<std::size_t>(bufferLength) - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<LONG>(text.size());
}
