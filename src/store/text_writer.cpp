// Lines that were loaded and never changed usually lie in the file image
// exactly as they are saved, CR LF between them; such a run goes to the file
// straight from the image.  Everything else is put together in a buffer.
#include "store/text_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "store/line_index.h"
#include "store/line_scanner.h"
#include "store/text_store_lock.h"

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Shorter runs are cheaper copied than written on their own.
constexpr std::size_t kDirectRun = std::size_t{256} << 10;

#if defined(__SSE2__)
bool HoldsEndOrNul(const char* sixteen)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kEndOfText)),
                                      _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    return _mm_movemask_epi8(hits) != 0;
}
#endif

// Whether bytes hold a 0x1A, or a NUL starting a line, that a load would stop
// at.  `before` is the byte written before them; at the start of the file it
// is 0, since the first line is taken whatever it starts with.
bool EndsTextEarly(const char* bytes, std::size_t length, char before)
{
    std::size_t i = 0;
    while (i < length) {
#if defined(__SSE2__)
        while (i + 16 <= length && !HoldsEndOrNul(bytes + i)) {
            i += 16;
        }
#endif
        for (const std::size_t stop = std::min(length, i + 16); i < stop; ++i) {
            const char previous = i == 0 ? before : bytes[i - 1];
            if (bytes[i] == kEndOfText || (bytes[i] == '\0' && previous == kLineFeed)) {
                return true;
            }
        }
    }
    return false;
}

class TextOutput {
public:
    explicit TextOutput(HFILE file) : file_(file) {}
    bool ok() const { return bytes_ != nullptr && ok_; }
    bool endsEarly() const { return endsEarly_; }

    void Put(const char* text, std::size_t length)
    {
        Watch(text, length);
        if (length >= kDirectRun) {
            Flush();
            Write(text, length);
            return;
        }
        while (length > 0 && ok()) {
            if (used_ == kBufferSize) {
                Flush();
            }
            const std::size_t part = std::min(length, kBufferSize - used_);
            std::memcpy(bytes_.get() + used_, text, part);
            used_ += part;
            text += part;
            length -= part;
        }
    }
    // The closing byte: not a text byte, so not watched.
    void PutEnd()
    {
        if (used_ == kBufferSize) {
            Flush();
        }
        if (ok()) {
            bytes_[used_++] = kEndOfText;
        }
    }
    void Flush()
    {
        Write(bytes_.get(), used_);
        used_ = 0;
    }

private:
    void Watch(const char* text, std::size_t length)
    {
        if (length > 0 && !endsEarly_) {
            endsEarly_ = EndsTextEarly(text, length, last_);
            last_ = text[length - 1];
        }
    }
    void Write(const char* text, std::size_t length)
    {
        ULONG written = 0;
        if (ok() && length > 0) {
            ok_ = DosWrite(file_, text, static_cast<ULONG>(length), &written) == NO_ERROR &&
                  written == length;
        }
    }

    HFILE file_;
    std::unique_ptr<char[]> bytes_{new (std::nothrow) char[kBufferSize]};
    std::size_t used_ = 0;
    bool ok_ = true;
    bool endsEarly_ = false;
    char last_ = '\0';
};

constexpr char kLineEnd[] = {kCarriageReturn, kLineFeed};

// Unchanged lines that follow each other in the image with CR LF between
// them, gathered into one stretch of the image.
class ImageRun {
public:
    // Takes the line into the run when it continues it.
    bool Extend(const LineEntry& entry)
    {
        if (entry.owned || entry.text == nullptr) {
            return false;
        }
        if (end_ == nullptr || entry.text != end_ + 2 || end_[0] != kCarriageReturn ||
            end_[1] != kLineFeed) {
            return false;
        }
        end_ = entry.text + entry.length;
        return true;
    }
    // Starts a run with the line, when it lies in the image.
    bool Start(const LineEntry& entry)
    {
        if (entry.owned || entry.text == nullptr) {
            return false;
        }
        start_ = entry.text;
        end_ = entry.text + entry.length;
        return true;
    }
    void WriteTo(TextOutput& out)
    {
        if (start_ != nullptr) {
            out.Put(start_, static_cast<std::size_t>(end_ - start_));
            out.Put(kLineEnd, sizeof kLineEnd);
        }
        start_ = end_ = nullptr;
    }

private:
    const char* start_ = nullptr;
    const char* end_ = nullptr;
};

void PutLine(TextOutput& out, ImageRun& run, const LineEntry& entry)
{
    if (run.Extend(entry)) {
        return;
    }
    run.WriteTo(out);
    if (!run.Start(entry)) {
        if (entry.text != nullptr) {
            out.Put(entry.text, entry.length);
        }
        out.Put(kLineEnd, sizeof kLineEnd);
    }
}

}  // namespace

TextWritten WriteText(HFILE file, const LineIndex& index)
{
    TextOutput out(file);
    ImageRun run;
    TextStoreGuard guard;
    const std::int32_t count = index.count.load(std::memory_order_acquire);
    for (std::int32_t i = 0; i < count && out.ok(); ++i) {
        PutLine(out, run, index.entries[i]);
    }
    if (index.entries[count].text != nullptr) {
        PutLine(out, run, index.entries[count]);
    }
    run.WriteTo(out);
    out.PutEnd();
    out.Flush();
    return {out.ok(), out.endsEarly()};
}
