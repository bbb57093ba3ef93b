// The record of texts drawn on one window's presentation spaces.
#include <mutex>

#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_internal.h"

namespace {

struct DrawnTextRecord {
    std::mutex mutex;
    HWND window = NULLHANDLE;
    std::vector<std::string> texts;
};

DrawnTextRecord& Record()
{
    static DrawnTextRecord record;
    return record;
}

}  // namespace

namespace testhooks {

void RecordDrawnTexts(HWND hwnd)
{
    // Switching windows and clearing share one lock, so no text drawn on the earlier window can
    // land in the new record.
    std::lock_guard lock(Record().mutex);
    Record().window = hwnd;
    Record().texts.clear();
}

std::vector<std::string> DrawnTexts()
{
    std::lock_guard lock(Record().mutex);
    // The copy is made before the lock is released, so later drawing doesn't change it.
    return Record().texts;
}

namespace internal {

void NoteDrawnText(HWND window, std::string_view text)
{
    DrawnTextRecord& record = Record();
    std::lock_guard lock(record.mutex);
    // Recording is off while record.window is NULLHANDLE; without the first test, texts drawn with
    // no window would match it and be kept.
    if (window != NULLHANDLE && window == record.window) {
        record.texts.emplace_back(text);
    }
}

}  // namespace internal
}  // namespace testhooks
