#include "store/text_writer.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/files.h"
#include "store/line_index.h"
#include "store/line_scanner.h"
#include "store/text_store_lock.h"

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

class BufferedFile {
public:
    explicit BufferedFile(HFILE file) : file_(file) {}
    bool ok() const { return bytes_ != nullptr && ok_; }

    void Put(const char* text, std::size_t length)
    {
        while (length > 0 && ok()) {
            if (used_ == kBufferSize) {
                Flush();
                continue;
            }
            const std::size_t part = std::min(length, kBufferSize - used_);
            std::memcpy(bytes_.get() + used_, text, part);
            used_ += part;
            text += part;
            length -= part;
        }
    }
    void Flush()
    {
        ULONG written = 0;
        if (ok() && used_ > 0) {
            ok_ = DosWrite(file_, bytes_.get(), static_cast<ULONG>(used_), &written) == NO_ERROR &&
                  written == used_;
        }
        used_ = 0;
    }

private:
    HFILE file_;
    std::unique_ptr<char[]> bytes_{new (std::nothrow) char[kBufferSize]};
    std::size_t used_ = 0;
    bool ok_ = true;
};

constexpr char kLineEnd[] = {kCarriageReturn, kLineFeed};

bool EndsTextEarly(const LineEntry& entry, bool firstLine)
{
    if (entry.text == nullptr || entry.length == 0) {
        return false;
    }
    // The first line is read whole whatever it starts with.
    return (!firstLine && entry.text[0] == '\0') ||
           std::memchr(entry.text, kEndOfText, entry.length) != nullptr;
}

}  // namespace

TextWritten WriteText(HFILE file, const LineIndex& index)
{
    TextWritten result;
    BufferedFile out(file);
    TextStoreGuard guard;
    const std::int32_t count = index.count.load(std::memory_order_acquire);
    for (std::int32_t i = 0; i < count && out.ok(); ++i) {
        const LineEntry& entry = index.entries[i];
        if (entry.text != nullptr) {
            out.Put(entry.text, entry.length);
        }
        out.Put(kLineEnd, sizeof kLineEnd);
        result.endsEarly = result.endsEarly || EndsTextEarly(entry, i == 0);
    }
    const LineEntry& open = index.entries[count];
    if (open.text != nullptr) {
        out.Put(open.text, open.length);
        out.Put(kLineEnd, sizeof kLineEnd);
        result.endsEarly = result.endsEarly || EndsTextEarly(open, count == 0);
    }
    out.Put(&kEndOfText, 1);
    out.Flush();
    result.ok = out.ok();
    return result;
}
