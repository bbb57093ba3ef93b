// The Qt widget behind a layer window.  Its event handlers only turn Qt
// events into queued messages; they never run a window procedure.
#pragma once

#include <QWidget>

#include "platform/types.h"

namespace layer {

class LayerWidget : public QWidget {
public:
    LayerWidget(HWND hwnd, QWidget* parent);

    HWND handle() const { return hwnd_; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    HWND hwnd_;
};

// The layer window whose widget is `widget` or one of its ancestors.
HWND WindowOfWidget(const QWidget* widget);

}  // namespace layer
