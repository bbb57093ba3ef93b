// The layer's side of dropped files: Qt's drag events of a window that takes
// drops are answered here, and DM_DRAGOVER / DM_DROP queued for the window.
// Qt cannot wait for a procedure's answer, so the answer is the layer's: a
// copy of local files.  Private to the layer.
#pragma once

#include "platform/types.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace layer {

// `receiver` is the widget Qt gave the event to (the window's own widget or
// one inside it).
void AnswerDragEnter(HWND hwnd, const QWidget& receiver, QDragEnterEvent& event);
void AnswerDragMove(QDragMoveEvent& event);
void AnswerDrop(HWND hwnd, const QWidget& receiver, QDropEvent& event);

}  // namespace layer
