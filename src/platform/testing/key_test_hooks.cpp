// Injected key events: built as the window system would build them and
// delivered through the top-level window, so the key-state table, the
// widget's key handlers and the translation all see them.
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/testing/test_hooks_keys.h"
#include "platform/windows/window_system.h"

namespace {

std::unique_ptr<QKeyEvent> MakeEvent(const testhooks::InjectedKey& injected)
{
    const QString text = QString::fromStdString(injected.text);
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromStdString(injected.keys), QKeySequence::PortableText);
    int key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    if (!sequence.isEmpty() && sequence[0].key() != Qt::Key_unknown) {
        key = sequence[0].key();
        modifiers = sequence[0].keyboardModifiers();
    } else if (!text.isEmpty()) {
        // Keys of other scripts are numbered by their (capital) character.
        key = static_cast<int>(QChar::toUpper(text.toUcs4().front()));
    }
    const QEvent::Type type = injected.release ? QEvent::KeyRelease : QEvent::KeyPress;
    return std::make_unique<QKeyEvent>(type, key, modifiers, injected.nativeScanCode, 0, 0, text,
                                       injected.autoRepeat);
}

QWindow* FocusedTopLevel(HWND hwnd)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return nullptr;
    }
    widget->setFocus(Qt::OtherFocusReason);
    QWidget* topLevel = widget->window();
    topLevel->winId();  // a hidden top level gets its window here
    return topLevel->windowHandle();
}

}  // namespace

namespace testhooks {

bool SendKey(HWND hwnd, const InjectedKey& key)
{
    QWindow* window = FocusedTopLevel(hwnd);
    if (window == nullptr) {
        return false;
    }
    std::unique_ptr<QKeyEvent> event = MakeEvent(key);
    QCoreApplication::sendEvent(window, event.get());
    return true;
}

bool PostKey(HWND hwnd, const InjectedKey& key)
{
    QWindow* window = FocusedTopLevel(hwnd);
    if (window == nullptr) {
        return false;
    }
    QCoreApplication::postEvent(window, MakeEvent(key).release());
    return true;
}

bool PostInputMethodCommit(HWND hwnd, const std::string& text)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return false;
    }
    auto* event = new QInputMethodEvent;
    event->setCommitString(QString::fromStdString(text));
    QCoreApplication::postEvent(widget, event);
    return true;
}

}  // namespace testhooks
