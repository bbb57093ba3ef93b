// The background colour becomes the widget's palette window colour, filled
// by Qt itself; children without their own colour inherit it.
#include "platform/presentation_params.h"

#include <QPalette>
#include <QWidget>

#include <cstring>

#include "platform/graphics/graphics_state.h"
#include "platform/windows/window_system.h"

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr || value == nullptr || size != sizeof(ULONG)) {
        return FALSE;
    }
    ULONG word = 0;
    std::memcpy(&word, value, sizeof word);
    QColor colour;
    switch (id) {
    case PP_BACKGROUNDCOLOR:
        colour = QColor::fromRgb(static_cast<QRgb>(word & 0xFFFFFFu));
        break;
    case PP_BACKGROUNDCOLORINDEX:
        colour = layer::ColorOf(static_cast<LONG>(word));
        break;
    default:
        return FALSE;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return TRUE;
}
