// GETBITMAP: the whole file is read into memory and its picture made into a
// bitmap; any failure answers 0 and the caller keeps its old picture.
#include "launcher/bitmap_file.h"
#include "launcher/tqelib.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/gpi.h"

namespace {

// Makes the bitmap in `hps` and leaves it selected there; 0, with nothing
// left behind, when the file holds no picture the layer can show.
HBITMAP BitmapFromFile(const BYTE* file, std::size_t size, HPS hps)
{
    const auto layout = FindBitmap(file, size);
    if (!layout) {
        return NULLHANDLE;
    }
    const BYTE* info = file + layout->infoOffset;
    const HBITMAP bitmap = GpiCreateBitmap(hps, info, 0, nullptr, nullptr);
    if (bitmap == NULLHANDLE) {
        return NULLHANDLE;
    }
    if (GpiSetBitmap(hps, bitmap) == HBM_ERROR ||
        GpiSetBitmapBits(hps, 0, layout->height, file + layout->bitsOffset, info) != layout->height) {
        GpiSetBitmap(hps, NULLHANDLE);
        GpiDeleteBitmap(bitmap);
        return NULLHANDLE;
    }
    return bitmap;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HBITMAP GETBITMAP(PCSZ fileName, HPS hps)
{
    if (fileName == nullptr) {
        return NULLHANDLE;
    }
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(fileName, &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
        return NULLHANDLE;
    }
    HBITMAP bitmap = NULLHANDLE;
    FILESTATUS3 status;
    void* memory = nullptr;
    ULONG read = 0;
    if (DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status) == NO_ERROR && status.cbFile > 0 &&
        DosAllocMem(&memory, status.cbFile, PAG_READ | PAG_WRITE | PAG_COMMIT) == NO_ERROR &&
        DosRead(file, memory, status.cbFile, &read) == NO_ERROR) {
        bitmap = BitmapFromFile(static_cast<const BYTE*>(memory), read, hps);
    }
    if (memory != nullptr) {
        DosFreeMem(memory);
    }
    DosClose(file);
    return bitmap;
}

}  // extern "C"
