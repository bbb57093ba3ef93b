// Key events reaching the layer's widgets become WM_CHAR for their windows.
#include "platform/input/key_events.h"

#include <QKeyEvent>
#include <QWidget>

#include "platform/windows/layer_widget.h"
#include "platform/win.h"

namespace layer {

// Flattens a Qt key event into a KeyStroke, has TranslateKey turn that into zero or more messages,
// and posts them in order to the widget's window. The focus check comes before any of this, so a
// stroke meant for another widget leaves here ignored and with nothing posted.
KeyStroke StrokeOf(const QKeyEvent& event)
{
    KeyStroke stroke;
    stroke.key = event.key();
    stroke.modifiers = static_cast<unsigned>(event.modifiers().toInt());
    stroke.text = event.text().toStdU32String();
    stroke.release = event.type() == QEvent::KeyRelease;
    stroke.autoRepeat = event.isAutoRepeat();
    stroke.nativeScanCode = event.nativeScanCode();
    return stroke;
}

bool HoldsKeyboardFocus(const QWidget& widget)
{
    const QWidget* focus = widget.window()->focusWidget();
    return focus == &widget || (focus == nullptr && widget.isWindow());
}

void TakeKeyEvent(LayerWidget& widget, QKeyEvent* event)
{
    if (!HoldsKeyboardFocus(widget)) {
        event->ignore();
        return;
    }
    const KeyTranslation translation = TranslateKey(StrokeOf(*event));
    for (const CharMsg& message : translation.messages) {
        WinPostMsg(widget.handle(), WM_CHAR, CharMsgMp1(message), CharMsgMp2(message));
    }
    // A refusal does not cancel the messages: of two typed characters with one outside CP932, the
    // other is still posted.
    if (translation.refused) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    }
    event->accept();
}

}  // namespace layer
