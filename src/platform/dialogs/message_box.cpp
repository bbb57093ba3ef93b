// Message boxes and alarms.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <optional>

#include "platform/cp932.h"
#include "platform/windows/application.h"
#include "platform/testing/test_hooks_internal.h"
#include "platform/windows/point_coordinates.h"
#include "platform/windows/window_system.h"

namespace {

constexpr char kDefaultTitle[] = "Tessera";

QString FromCp932(PCSZ text) { return QString::fromStdString(cp932::ToUtf8(text ? text : "")); }

QMessageBox::Icon IconOf(ULONG style)
{
    switch (style & 0x00F0) {
    case MB_ERROR:
        return QMessageBox::Critical;
    case MB_QUERY:
        return QMessageBox::Question;
    case MB_WARNING:
        return QMessageBox::Warning;
    case MB_INFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(ULONG style)
{
    switch (style & 0x000F) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

ULONG AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MBID_YES;
    case QMessageBox::No:
        return MBID_NO;
    case QMessageBox::Cancel:
        return MBID_CANCEL;
    default:
        return MBID_OK;
    }
}

// The window a box stands over: its owner's, or for a box the desktop owns
// the program's own window in front, so that it opens over what it speaks
// of rather than at the screen's centre.
QWidget* PlacementWindow(QWidget* ownerWidget)
{
    if (ownerWidget != nullptr) {
        return ownerWidget->window();
    }
    QWidget* active = QApplication::activeWindow();
    QWidget* front = nullptr;
    for (HWND hwnd : layer::AllWindows()) {
        QWidget* widget = layer::WidgetOf(hwnd);
        if (widget != nullptr && widget->isWindow() && widget->isVisible() && qobject_cast<QMenu*>(widget) == nullptr) {
            if (widget == active) {
                return widget;
            }
            front = front ? front : widget;
        }
    }
    return front;
}

RECTL DesktopRectOf(const QWidget& widget)
{
    const QRect frame = widget.frameGeometry();
    const POINTL bottomLeft = layer::DesktopPointFromQt(frame.bottomLeft());
    return RECTL{bottomLeft.x, bottomLeft.y, bottomLeft.x + frame.width(), bottomLeft.y + frame.height()};
}

}  // namespace

ULONG WinMessageBox(HWND /*parent*/, HWND owner, PCSZ text, PCSZ title, ULONG windowId, ULONG style)
{
    const testhooks::MessageBoxCall call{owner, text ? text : "", title ? title : "", windowId, style};
    const std::optional<ULONG> scripted = testhooks::internal::TakeMessageBox(call);
    if (scripted && *scripted != testhooks::kAnswerWithEsc) {
        return *scripted;
    }
    if (QApplication::instance() == nullptr) {
        return MBID_ERROR;
    }
    QWidget* ownerWidget = owner == HWND_DESKTOP ? nullptr : layer::WidgetOf(owner);
    // What stands behind the box is drawn before the box's own loop runs.
    layer::PaintPendingWindows();
    int button = 0;
    {
        QMessageBox box(IconOf(style), title ? FromCp932(title) : QString(kDefaultTitle), FromCp932(text),
                        ButtonsOf(style), PlacementWindow(ownerWidget));
        // Placed over the program's window, a desktop-owned box still holds
        // the whole program, as it did standing alone.
        box.setWindowModality(ownerWidget ? Qt::WindowModal : Qt::ApplicationModal);
        if (scripted) {
            QTimer::singleShot(0, &box, [&box] {
                testhooks::internal::NoteShownMessageBox(DesktopRectOf(box), layer::WindowsAwaitingPaint());
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&box, &esc);
            });
        }
        button = box.exec();
    }
    // A termination signal ends the box's loop; the process ends here, once
    // the box (a child of the owner's widget) is gone.
    layer::TakePendingSignal();
    return AnswerOf(button);
}

BOOL WinAlarm(HWND /*desktop*/, ULONG style)
{
    testhooks::internal::CountAlarm(style);
    if (QApplication::instance() != nullptr) {
        QApplication::beep();
    }
    return TRUE;
}
