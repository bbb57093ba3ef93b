// The layer's bitmaps: an image per handle, shown on toolbar items and
// picture controls through copies.
#pragma once

#include <QImage>

#include "platform/types.h"

namespace layer {

// The bitmap's image, or null for an unknown handle.
const QImage* BitmapImage(HBITMAP bitmap);

}  // namespace layer
