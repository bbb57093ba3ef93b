// One application-wide event filter: it keeps the key-state table from every
// key event, and while the layer pumps Qt in input-capture mode it holds
// back the input whose handlers must not run yet.
#include "platform/input/input_capture.h"
#include "platform/windows/lasting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <memory>
#include <vector>

#include "platform/windows/application.h"
#include "platform/input/key_events.h"
#include "platform/input/key_state.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

struct HeldEvent {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};

struct Capture {
    int depth = 0;
    std::vector<HeldEvent> held;
};

Capture& C() { return layer::Lasting<Capture>(); }

// Mouse input is held where it enters a top-level window, so that focus,
// grabs and the choice of the widget under the pointer all happen when it is
// finally delivered.  Input-method events go straight to the focus widget.
bool HeldBack(const QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return receiver->isWindowType();
    case QEvent::InputMethod:
        return receiver->isWidgetType();
    default:
        return false;
    }
}

void Hold(QObject* receiver, QEvent* event)
{
    std::vector<HeldEvent>& held = C().held;
    // Only the latest of a run of pointer moves matters.
    if (event->type() == QEvent::MouseMove && !held.empty() && held.back().receiver == receiver &&
        held.back().event->type() == QEvent::MouseMove) {
        held.pop_back();
    }
    held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
}

// Back into Qt's queue, in the order they came, for the next pump.
void RepostHeld()
{
    std::vector<HeldEvent> held;
    held.swap(C().held);
    for (HeldEvent& entry : held) {
        if (entry.receiver) {
            QCoreApplication::postEvent(entry.receiver, entry.event.release());
        }
    }
}

class InputWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Every key event enters through a top-level window once, then
            // passes the widgets it is delivered to.
            if (receiver->isWindowType()) {
                NoteKeyStroke(StrokeOf(*static_cast<QKeyEvent*>(event)));
            }
            return false;
        case QEvent::ApplicationStateChange:
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                Qt::ApplicationActive) {
                ForgetHeldKeys();
            }
            return false;
        default:
            break;
        }
        if (C().depth > 0 && HeldBack(receiver, event)) {
            Hold(receiver, event);
            event->accept();
            return true;
        }
        return false;
    }
};

// Runs for every Qt application the layer constructs; a new one has seen no
// key yet.
void InstallInputWatcher()
{
    ForgetHeldKeys();
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new InputWatcher(app));
}

Q_COREAPP_STARTUP_FUNCTION(InstallInputWatcher)

}  // namespace

void PumpCapturingInput()
{
    if (!IsWindowThread()) {
        return;
    }
    ++C().depth;
    PumpQt(false);
    --C().depth;
    if (C().depth == 0) {
        RepostHeld();
    }
}

}  // namespace layer
