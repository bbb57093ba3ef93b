/*
 * Copies bitmaps and toolbar icons out of the layer as plain pixel arrays that tests can compare.
 * Both lookups end in the same conversion, and something that cannot be found gives an empty image
 * instead of an error.
 */
#include <QAction>
#include <QIcon>
#include <QImage>

#include "platform/controls/menus_internal.h"
#include "platform/graphics/bitmaps_internal.h"
#include "platform/testing/test_hooks_graphics.h"

namespace testhooks {
namespace {

WindowImage FromImage(const QImage& source)
{
    // One fixed format makes images of different depths comparable; its alpha is not multiplied
    // into the colours.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    WindowImage out;
    out.width = image.width();
    out.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        // Rows are copied one at a time, top to bottom, giving width times height pixels without
        // gaps.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        out.pixels.insert(out.pixels.end(), line, line + image.width());
    }
    return out;
}

}  // namespace

WindowImage BitmapPixels(HBITMAP bitmap)
{
    const QImage* image = layer::BitmapImage(bitmap);
    return image ? FromImage(*image) : WindowImage{};
}

WindowImage ToolbarItemPicture(HWND toolbar, USHORT id)
{
    QAction* action = layer::MenuItemAction(toolbar, id, false);
    if (action == nullptr || action->icon().isNull()) {
        return {};
    }
    const QIcon icon = action->icon();
    // The first size the icon offers is used; an icon that lists none is drawn at 16 by 16.
    const QSize size = icon.availableSizes().isEmpty() ? QSize(16, 16) : icon.availableSizes().first();
    return FromImage(icon.pixmap(size).toImage());
}

}  // namespace testhooks
