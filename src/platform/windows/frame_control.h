// Frame controls that are one Qt widget (the scroll bars, the menu bar): a
// layer window placed by the frame layout, holding the widget edge to edge.
#pragma once

#include <QRect>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/windows/window_system.h"

namespace layer {

// `make(holder)` builds the widget inside the control's holder widget.
template <typename Make>
HWND CreateFilledFrameControl(HWND frame, const char* className, PFNWP proc, ULONG id, Make make)
{
    const HWND hwnd = CreateLayerWindow(frame, className, proc, 0, nullptr, WS_VISIBLE,
                                        QRect(0, 0, 0, 0), frame, id, nullptr, true);
    QWidget* holder = WidgetOf(hwnd);
    if (holder == nullptr) {
        return hwnd;
    }
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(make(holder));
    return hwnd;
}

}  // namespace layer
