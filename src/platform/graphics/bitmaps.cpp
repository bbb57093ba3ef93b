// Bitmaps and memory device contexts.  Bits are read as far as the header
// says they go; the caller has checked that those bytes are there.
#include <QImage>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/gpi.h"
#include "platform/graphics/bitmap_decoding.h"
#include "platform/graphics/bitmaps_internal.h"
#include "platform/graphics/graphics_state.h"
#include "platform/windows/lasting.h"

namespace {

// The two counters start 16777216 apart, which keeps device contexts and bitmaps from sharing
// numbers until that many contexts have been opened. Closing or deleting does not give a number
// back for reuse.
constexpr HDC kFirstMemoryDc = 0x20000000;
constexpr HBITMAP kFirstBitmap = 0x21000000;
// One mutex guards all the tables. `selected` holds handles, not images, and a handle in it other
// than NULLHANDLE must have its entry in `bitmaps`: GpiSetBitmap checks this on the way in and
// GpiDeleteBitmap restores it.
struct BitmapTables {
    std::mutex mutex;
    std::map<HDC, bool> memoryDcs;
    HDC nextDc = kFirstMemoryDc;
    std::map<HBITMAP, QImage> bitmaps;
    HBITMAP nextBitmap = kFirstBitmap;
    std::map<HPS, HBITMAP> selected;
};

BitmapTables& Tables() { return layer::Lasting<BitmapTables>(); }

// The result is passed to ReadBitmapForm as `available`, so the header's own word decides how far
// it is read. A null header gives 0 and is refused there.
ULONG HeaderSize(const BYTE* header)
{
    ULONG value = 0;
    if (header != nullptr) {
        std::memcpy(&value, header, 4);
    }
    return value;
}

}  // namespace

namespace layer {

const QImage* BitmapImage(HBITMAP bitmap)
{
    BitmapTables& t = Tables();
    std::lock_guard lock(t.mutex);
    const auto found = t.bitmaps.find(bitmap);
    // Adding other bitmaps leaves this pointer valid, since std::map does not move its elements;
    // it ends when the bitmap is deleted. The lock covers only the lookup.
    return found == t.bitmaps.end() ? nullptr : &found->second;
}

}  // namespace layer

HDC DevOpenDC(HAB /*hab*/, LONG type, PCSZ /*token*/, LONG /*count*/, const void* /*data*/, HDC /*compatible*/)
{
    if (type != OD_MEMORY) {
        return NULLHANDLE;
    }
    BitmapTables& t = Tables();
    std::lock_guard lock(t.mutex);
    const HDC dc = t.nextDc++;
    t.memoryDcs[dc] = true;
    return dc;
}

BOOL DevCloseDC(HDC hdc)
{
    BitmapTables& t = Tables();
    std::lock_guard lock(t.mutex);
    return t.memoryDcs.erase(hdc) != 0 ? TRUE : FALSE;
}

HBITMAP GpiCreateBitmap(HPS hps, const void* infoHeader, ULONG /*options*/, const BYTE* /*initBits*/,
                        const void* /*info*/)
{
    layer::BitmapForm form;
    const auto* header = static_cast<const BYTE*>(infoHeader);
    if (layer::FindPS(hps) == nullptr || !layer::ReadBitmapForm(header, HeaderSize(header), &form)) {
        return NULLHANDLE;
    }
    // The image has 32 bits per pixel whatever depth the header names; GpiSetBitmapBits converts
    // each row as it arrives.
    QImage image(static_cast<int>(form.width), static_cast<int>(form.height), QImage::Format_RGB32);
    if (image.isNull()) {
        return NULLHANDLE;
    }
    image.fill(Qt::black);
    BitmapTables& t = Tables();
    std::lock_guard lock(t.mutex);
    const HBITMAP bitmap = t.nextBitmap++;
    t.bitmaps.emplace(bitmap, std::move(image));
    return bitmap;
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP bitmap)
{
    if (layer::FindPS(hps) == nullptr) {
        return HBM_ERROR;
    }
    BitmapTables& t = Tables();
    std::lock_guard lock(t.mutex);
    // Checked before the selection changes, so an unknown handle leaves the earlier bitmap
    // selected.
    if (bitmap != NULLHANDLE && t.bitmaps.count(bitmap) == 0) {
        return HBM_ERROR;
    }
    const HBITMAP previous = t.selected.count(hps) ? t.selected[hps] : NULLHANDLE;
    t.selected[hps] = bitmap;
    return previous;
}

LONG GpiSetBitmapBits(HPS hps, LONG firstScan, LONG scans, const BYTE* bits, const void* info)
{
    layer::BitmapForm form;
    const auto* header = static_cast<const BYTE*>(info);
    if (bits == nullptr || !layer::ReadBitmapForm(header, HeaderSize(header), &form) || firstScan < 0 ||
        scans <= 0) {
        return 0;
    }
    BitmapTables& t = Tables();
    std::lock_guard lock(t.mutex);
    const auto selected = t.selected.find(hps);
    if (selected == t.selected.end() || selected->second == NULLHANDLE) {
        return 0;
    }
    QImage& image = t.bitmaps[selected->second];
    // The decoder writes form.width pixels into each image line, so the widths must agree. The
    // heights may differ, as the loop stops at the image's top row.
    if (static_cast<ULONG>(image.width()) != form.width) {
        return 0;
    }
    const BYTE* table = header + form.headerSize;
    const ULONG rowBytes = form.RowBytes();
    LONG set = 0;
    // With a height of 10, firstScan 8 and scans 5, only rows 8 and 9 are set and the answer is 2.
    for (LONG scan = firstScan; scan < firstScan + scans && scan < image.height(); ++scan, ++set) {
        // `bits` begins with the row firstScan, not with row 0 of the bitmap.
        const BYTE* row = bits + static_cast<std::size_t>(scan - firstScan) * rowBytes;
        // Qt counts lines from the top, so row 0 is the last line. scanLine also detaches the
        // image, so that copies made earlier keep their pixels.
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(image.height() - 1 - scan));
        layer::DecodeBitmapRow(row, table, form, line);
    }
    return set;
}

BOOL GpiDeleteBitmap(HBITMAP bitmap)
{
    BitmapTables& t = Tables();
    std::lock_guard lock(t.mutex);
    if (t.bitmaps.erase(bitmap) == 0) {
        return FALSE;
    }
    // A bitmap can be selected into several presentation spaces, so every entry is looked at; one
    // left behind would make GpiSetBitmapBits create an empty image under the deleted handle.
    for (auto& [hps, selected] : t.selected) {
        if (selected == bitmap) {
            selected = NULLHANDLE;
        }
    }
    return TRUE;
}
