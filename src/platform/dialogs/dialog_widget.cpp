// The dialog's top-level widget: keys that no control took become queued
// messages for the dialog procedure, not Qt's own dialog keys.
#include <QKeyEvent>

#include "platform/controls.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/input/key_events.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// The id of the dialog's control that holds its keyboard focus, or 0.
ULONG FocusItem(const QWidget& dialog, HWND hwnd)
{
    const Window* window = Find(WindowOfWidget(dialog.focusWidget()));
    return window && window->parent == hwnd ? window->id : 0;
}

}  // namespace

DialogWidget::DialogWidget(HWND hwnd, QWidget* ownerWindow) : LayerWidget(hwnd, ownerWindow)
{
    setWindowFlags(Qt::Dialog);
}

// An owner's window deletes its dialogs' widgets with it.
DialogWidget::~DialogWidget() { ForgetDeletedWidget(handle(), this); }

void DialogWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        WinPostMsg(handle(), WM_HELP, MPFROMSHORT(static_cast<USHORT>(FocusItem(*this, handle()))),
                   MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return;
    }
    // Keys the controls left alone (Enter, Esc, ...) are the dialog's.
    for (const CharMsg& key : TranslateKey(StrokeOf(*event)).messages) {
        WinPostMsg(handle(), WM_CHAR, CharMsgMp1(key), CharMsgMp2(key));
    }
    event->accept();
}

}  // namespace layer
