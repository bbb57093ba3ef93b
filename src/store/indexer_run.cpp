// One run of the indexer.  The image's first part is cut into lines here
// and published batch by batch, so the first screen comes at once; the other
// parts of a large image are counted meanwhile by helper threads, and once
// the index has room for them all, the helpers write their entries straight
// into it.  Lines reach the index in file order either way.
#include <algorithm>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "store/image_parts.h"
#include "store/indexer_internal.h"
#include "store/text_store_lock.h"

namespace {

constexpr std::size_t kFirstBatch = 256;
// A large image: a small first part for the first screen, then parts of at
// least this size for helpers, as many as there are cores (up to a limit).
constexpr std::size_t kFirstPartBytes = std::size_t{1} << 20;
constexpr std::size_t kLeastPartBytes = std::size_t{8} << 20;
constexpr std::size_t kMostHelpers = 12;
constexpr ULONG kHelperStack = 4096;
// A helper notes its progress once per this many lines.
constexpr std::size_t kLinesPerNote = 16384;

// Under the lock: free slots before the open line.
std::size_t RoomIn(const LineIndex& index) { return static_cast<std::size_t>(LineIndexFreeSlots(index)); }

// Under the lock: n lines, filled, are published before the open line.
void TakeSlots(LineIndex* index, std::int32_t count, std::size_t n)
{
    AppendedLines() += n;
    index->count.store(count + static_cast<std::int32_t>(n), std::memory_order_release);
}

// Appends entries before the open line, asking for room when it is full;
// false when the index could not be enlarged.
bool Publish(IndexerState& s, const LineEntry* batch, std::size_t n)
{
    LineIndex* index = s.index;
    while (n > 0) {
        {
            TextStoreGuard guard;
            const std::int32_t count = index->count.load(std::memory_order_relaxed);
            const std::size_t k = std::min(RoomIn(*index), n);
            if (k > 0) {
                // The open line moves after them, keeping whatever was
                // typed on it.
                index->entries.InsertBeforeLast(batch, static_cast<std::int32_t>(k));
                TakeSlots(index, count, k);
                batch += k;
                n -= k;
                continue;
            }
        }
        if (!AskForRoom(s, n)) {
            return false;
        }
    }
    return true;
}

// Collects entries and publishes them batch by batch.
class EntryBatch {
public:
    explicit EntryBatch(IndexerState& state)
        : state_(state), entries_(state.batch.get()), noted_(state.image) {}
    bool ok() const { return !failed_; }

    bool Add(const char* text, std::uint32_t length)
    {
        entries_[used_++] = LineEntry{0, static_cast<std::uint16_t>(length), text};
        if (used_ == limit_) {
            Flush();
        }
        return ok();
    }
    void Flush()
    {
        if (!failed_ && used_ > 0) {
            failed_ = !Publish(state_, entries_, used_);
            NoteReached(entries_[used_ - 1].text + entries_[used_ - 1].length);
            if (limit_ == kFirstBatch) {
                state_.changed.notify_all();  // the first lines are there
                limit_ = kBatchEntries;
            }
        }
        used_ = 0;
    }

    // The bytes up to `reached` are scanned.
    void NoteReached(const char* reached)
    {
        if (reached > noted_) {
            NoteIndexerWork(state_, static_cast<std::uint64_t>(reached - noted_));
            noted_ = reached;
        }
    }

private:
    IndexerState& state_;
    LineEntry* entries_;
    const char* noted_;
    std::size_t used_ = 0;
    std::size_t limit_ = kFirstBatch;
    bool failed_ = false;
};

// A part for a helper: counted first, then written where its lines go.
struct PartJob {
    ImagePart part;
    IndexerState* state = nullptr;
    LineEntries* destination = nullptr;  // null while counting
    std::int32_t firstLine = 0;          // where the part's lines go
    std::size_t count = 0;
    std::int32_t linesCut = 0;
    const char* firstLeftOut = nullptr;
    TID thread = 0;
};

void RunPart(PartJob& job)
{
    LineScanner scanner = ScannerFor(job.part, false);
    LineEntries* out = job.destination;
    const std::size_t room = job.count;
    std::size_t n = 0;
    const char* noted = job.part.from;
    job.linesCut = ScanPieces(scanner, [&](const char* text, std::uint32_t length) {
        if (out != nullptr) {
            if (n == room) {
                return false;
            }
            (*out)[job.firstLine + static_cast<std::int32_t>(n)] =
                LineEntry{0, static_cast<std::uint16_t>(length), text};
        }
        if (++n % kLinesPerNote == 0) {
            NoteIndexerWork(*job.state, static_cast<std::uint64_t>(text - noted));
            noted = text;
        }
        return true;
    });
    NoteIndexerWork(*job.state, static_cast<std::uint64_t>(job.part.to - noted));
    job.count = n;
    job.firstLeftOut = FirstByteLeftOut(scanner);
}

void PartThread(std::uintptr_t job) { RunPart(*reinterpret_cast<PartJob*>(job)); }

void StartParts(std::vector<PartJob>& jobs)
{
    for (PartJob& job : jobs) {
        if (DosCreateThread(&job.thread, PartThread, reinterpret_cast<std::uintptr_t>(&job),
                            CREATE_READY, kHelperStack) != NO_ERROR) {
            job.thread = 0;
            RunPart(job);  // no thread: the part is done here
        }
    }
}

void JoinParts(std::vector<PartJob>& jobs)
{
    for (PartJob& job : jobs) {
        if (job.thread != 0) {
            DosWaitThread(&job.thread, DCWW_WAIT);
            job.thread = 0;
        }
    }
}

// Writes the counted parts after the last line in one go, under the lock,
// once the index has room for all of them.
bool WriteParts(IndexerState& s, std::vector<PartJob>& jobs, std::size_t needed)
{
    LineIndex* index = s.index;
    for (;;) {
        {
            TextStoreGuard guard;
            const std::int32_t count = index->count.load(std::memory_order_relaxed);
            if (RoomIn(*index) >= needed) {
                // Unset slots before the open line, filled by the helpers.
                index->entries.InsertBeforeLast(nullptr, static_cast<std::int32_t>(needed));
                std::int32_t at = count;
                for (PartJob& job : jobs) {
                    job.destination = &index->entries;
                    job.firstLine = at;
                    at += static_cast<std::int32_t>(job.count);
                }
                StartParts(jobs);
                JoinParts(jobs);
                TakeSlots(index, count, needed);
                return true;
            }
        }
        if (!AskForRoom(s, needed)) {
            return false;
        }
    }
}

std::vector<ImagePart> PartsOf(const char* image, std::uint32_t size)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min({size / kLeastPartBytes, kMostHelpers, cores});
    if (helpers < 2) {
        return {{image, image + size}};
    }
    return SplitAtLineEnds(image, image + size, kFirstPartBytes, helpers + 1);
}

}  // namespace

IndexerReport IndexImage(IndexerState& s)
{
    const char* end = s.image + s.size;
    const std::vector<ImagePart> parts = PartsOf(s.image, s.size);
    std::vector<PartJob> jobs;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        jobs.push_back({parts[k], &s});
    }
    // The helpers' parts are scanned twice: counted, then written.
    s.workDone = 0;
    s.workTotal = s.size < kProgressFromBytes
                      ? 0
                      : std::uint64_t{s.size} + static_cast<std::uint64_t>(end - parts[0].to);
    s.percentPosted = -1;
    NoteIndexerWork(s, 0);
    StartParts(jobs);

    IndexerReport report;
    EntryBatch batch(s);
    LineScanner scanner = ScannerFor(parts[0], true);
    report.linesCut = ScanPieces(scanner, [&](const char* text, std::uint32_t length) {
        return batch.Add(text, length);
    });
    batch.Flush();
    const char* firstLeftOut = FirstByteLeftOut(scanner);
    // The helpers read the image: they end before the run does.
    JoinParts(jobs);

    report.incomplete = !batch.ok();
    if (!report.incomplete && firstLeftOut == nullptr && !jobs.empty()) {
        // The parts up to the first one in which the text ends.
        std::size_t used = 0;
        std::size_t needed = 0;
        while (used < jobs.size() && firstLeftOut == nullptr) {
            const PartJob& job = jobs[used++];
            needed += job.count;
            report.linesCut += job.linesCut;
            firstLeftOut = job.firstLeftOut;
        }
        jobs.resize(used);
        report.incomplete = !WriteParts(s, jobs, needed);
    }
    report.bytesLeftOut = firstLeftOut == nullptr ? 0 : static_cast<std::uint32_t>(end - firstLeftOut);
    return report;
}
