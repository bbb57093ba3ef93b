// Lines that were loaded and never changed usually lie in the file image
// exactly as they are saved, CR LF between them; such a run goes to the file
// straight from the image, or is copied inside the system from the file it
// was read from when that is long.  Everything else is put together in a
// buffer.
#include "store/text_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "store/line_index.h"
#include "store/line_scanner.h"
#include "store/text_store_lock.h"

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Shorter stretches are cheaper written from memory than copied from the
// file by a call of their own.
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

// What goes out is gathered as pieces: unchanged stretches are pointed at
// where they lie in the image, everything else is copied into a buffer, and
// the pieces are written together, so the image's bytes are copied once.
class TextOutput {
public:
    TextOutput(HFILE file, const ImageSource* source) : file_(file), source_(source)
    {
        pieces_.reserve(PLATFORM_MOST_PIECES);
    }
    bool ok() const { return bytes_ != nullptr && ok_; }
    bool endsEarly() const { return endsEarly_; }

    void Put(const char* text, std::size_t length)
    {
        Watch(text, length);
        Store(text, length);
    }
    // Unchanged lines of the image with CR LF between them.  A load would
    // have stopped at a 0x1A or at a NUL starting one of them, so only the
    // stretch's first byte can end a next load early.  The image does not
    // change while the text-store lock is held, so it is written from where
    // it lies, or copied from the file it was read from.
    void PutImageStretch(const char* text, std::size_t length)
    {
        if (length == 0) {
            return;
        }
        if (!endsEarly_) {
            endsEarly_ = EndsTextEarly(text, 1, last_);
        }
        last_ = text[length - 1];
        if (length >= kDirectRun && CopyFromSource(text, length)) {
            return;
        }
        for (std::size_t at = 0; at < length;) {
            const std::size_t part = std::min<std::size_t>(length - at, kLargestPiece);
            AddPiece(text + at, part);
            at += part;
        }
    }
    // The closing byte: not a text byte, so not watched.
    void PutEnd()
    {
        const char end = kEndOfText;
        Store(&end, 1);
    }
    void Flush()
    {
        if (ok() && !pieces_.empty()) {
            ULONG written = 0;
            std::size_t wanted = 0;
            for (const PlatformPiece& piece : pieces_) {
                wanted += piece.length;
            }
            ok_ = PlatformWritePieces(file_, pieces_.data(), static_cast<ULONG>(pieces_.size()),
                                      &written) == NO_ERROR &&
                  written == wanted;
        }
        pieces_.clear();
        used_ = 0;
    }

private:
    static constexpr std::size_t kLargestPiece = std::size_t{1} << 30;

    // Copied into the buffer, which the pieces point into until the flush.
    void Store(const char* text, std::size_t length)
    {
        while (length > 0 && ok()) {
            if (used_ == kBufferSize) {
                Flush();
            }
            const std::size_t part = std::min(length, kBufferSize - used_);
            std::memcpy(bytes_.get() + used_, text, part);
            AddPiece(bytes_.get() + used_, part);
            used_ += part;
            text += part;
            length -= part;
        }
    }
    void AddPiece(const char* bytes, std::size_t length)
    {
        if (!pieces_.empty()) {
            PlatformPiece& last = pieces_.back();
            if (static_cast<const char*>(last.bytes) + last.length == bytes &&
                last.length + length <= kLargestPiece) {
                last.length += static_cast<ULONG>(length);
                return;
            }
        }
        if (pieces_.size() == PLATFORM_MOST_PIECES) {
            // The buffer's bytes stay where they are: only the pieces go out.
            const std::size_t used = used_;
            Flush();
            used_ = used;
        }
        pieces_.push_back({bytes, static_cast<ULONG>(length)});
    }
    bool CopyFromSource(const char* text, std::size_t length)
    {
        if (source_ == nullptr || source_->file == NULLHANDLE || text < source_->base ||
            text + length > source_->base + source_->size) {
            return false;
        }
        Flush();
        if (!ok()) {
            return true;  // the failure is already kept
        }
        const APIRET rc = PlatformCopyFromFile(file_, source_->file,
                                               static_cast<std::uint64_t>(text - source_->base),
                                               static_cast<ULONG>(length));
        if (rc == ERROR_NOT_SUPPORTED) {
            source_ = nullptr;  // the system cannot: written from memory from now on
            return false;
        }
        ok_ = rc == NO_ERROR;
        return true;
    }
    void Watch(const char* text, std::size_t length)
    {
        if (length > 0 && !endsEarly_) {
            endsEarly_ = EndsTextEarly(text, length, last_);
            last_ = text[length - 1];
        }
    }

    HFILE file_;
    const ImageSource* source_;
    std::unique_ptr<char[]> bytes_{new (std::nothrow) char[kBufferSize]};
    std::size_t used_ = 0;
    std::vector<PlatformPiece> pieces_;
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
            out.PutImageStretch(start_, static_cast<std::size_t>(end_ - start_));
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

TextWritten WriteText(HFILE file, const LineIndex& index, const ImageSource* source)
{
    TextOutput out(file, source);
    ImageRun run;
    TextStoreGuard guard;
    const std::int32_t count = index.count.load(std::memory_order_acquire);
    for (LineEntryWalk line(index.entries, 0); line.index() < count && out.ok(); ++line) {
        PutLine(out, run, *line);
    }
    if (index.entries[count].text != nullptr) {
        PutLine(out, run, index.entries[count]);
    }
    run.WriteTo(out);
    out.PutEnd();
    out.Flush();
    return {out.ok(), out.endsEarly()};
}
