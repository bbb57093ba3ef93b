// The layer's side of the input method: Qt's input-method events and
// queries for a window's widget, and the default procedure of the frame's
// input-method area (FID_DBE_PECIC).  Private to the layer.
#pragma once

#include <optional>

#include <QRect>
#include <QVariant>

#include "platform/types.h"

class QInputMethodEvent;
class QLabel;
class QWidget;

namespace layer {

void TranslateInputMethodEvent(HWND hwnd, const QInputMethodEvent& event);

// The layer's answer to Qt's question about the window, or nothing when
// Qt's own answer does.  Answers come from what the window said last; Qt
// cannot wait for a procedure.
std::optional<QVariant> AnswerInputMethodQuery(HWND hwnd, Qt::InputMethodQuery query);

// The window's text cursor as its widget drew it (Qt coordinates): the
// conversion falls back to it, and a moved cursor asks the window anew.
void NoteCursorDrawn(HWND hwnd, const QRect& cursor);

// Shows a preedit the program does not draw itself in a popup at the
// conversion position.
MRESULT PecicDefaultProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The text that popup shows now, empty while it is hidden.
QString PreeditPopupText(HWND frame);
// The popup itself while it is shown, else null.
const QLabel* PreeditPopup(HWND frame);

}  // namespace layer
