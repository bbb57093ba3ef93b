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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HWND hwnd_;
};

// The layer window whose widget is `widget` or one of its ancestors.
HWND WindowOfWidget(const QWidget* widget);

}  // namespace layer
