// Qt key events at the layer's windows: what they say as a key stroke, and
// the WM_CHAR they post.  Private to the layer.
#pragma once

#include "platform/input/key_translation.h"

class QKeyEvent;
class QWidget;

namespace layer {

class LayerWidget;

KeyStroke StrokeOf(const QKeyEvent& event);

// True when key events of `widget`'s top-level window are meant for
// `widget` itself: it has the focus there, or nothing there has it and
// `widget` is the top level.
bool HoldsKeyboardFocus(const QWidget& widget);

// Posts the WM_CHAR of a key event that reached `widget` to its window, when
// that window holds the keyboard focus; a character CP932 cannot hold sounds
// the alarm instead.  A key that a Qt control inside the window left alone
// goes on to the widgets around it.
void TakeKeyEvent(LayerWidget& widget, QKeyEvent* event);

}  // namespace layer
