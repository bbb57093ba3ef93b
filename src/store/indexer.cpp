#include "store/indexer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "core/editor_state.h"
#include "core/user_messages.h"
#include "platform/dos.h"
#include "platform/win.h"
#include "store/indexer_internal.h"
#include "store/text_events.h"
#include "store/text_store_lock.h"

namespace {

constexpr ULONG kIndexerStack = 4096;
constexpr ULONG kMemoryShortMessage = 20;

// Window thread: makes room for `entries` more lines.  The capacity grows by
// half as often as that takes, but in one step, so the array is copied once;
// and at least once when the capacity would do but deletions took the room
// from the chunks, which only growing gives back.
bool GrowIndex(LineIndex* index, std::size_t entries)
{
    std::uint64_t capacity = 0;
    std::uint64_t grown = 0;
    {
        TextStoreGuard guard;
        if (static_cast<std::size_t>(LineIndexFreeSlots(*index)) >= entries) {
            return true;
        }
        const auto count = static_cast<std::uint64_t>(index->count.load(std::memory_order_relaxed));
        capacity = static_cast<std::uint64_t>(index->capacity);
        grown = capacity;
        do {
            grown += std::max<std::uint64_t>(grown / 2, 1);
        } while (grown < count + entries + 1);
    }
    // An array past what a pool object can hold is a shortage of memory too.
    if (grown * sizeof(LineEntry) > std::numeric_limits<std::uint32_t>::max()) {
        ReportMessage(kMemoryShortMessage);
        return false;
    }
    return LineIndexGrow(index, static_cast<std::uint32_t>(grown - capacity)) != 0;
}

void RunIndexer()
{
    IndexerState& s = TheIndexer();
    const IndexerReport report = IndexImage(s);
    std::uint32_t run = 0;
    {
        std::lock_guard lock(s.mutex);
        s.report = report;
        s.running = false;
        s.warningsTaken = false;
        run = s.run;
        g_editor.text.indexingActive.store(false);
    }
    s.changed.notify_all();
    if (g_editor.windows.edit != NULLHANDLE) {
        WinPostMsg(g_editor.windows.edit, UM_INDEXDONE, run, 0);
    }
}

void IndexerThread(std::uintptr_t /*argument*/) { RunIndexer(); }

std::uint64_t g_appendedLines = 0;

}  // namespace

IndexerState& TheIndexer()
{
    static IndexerState state;
    return state;
}

std::uint64_t& AppendedLines() { return g_appendedLines; }

bool AskForRoom(IndexerState& s, std::size_t entries)
{
    if (!s.onOwnThread) {
        return GrowIndex(s.index, entries);  // this is the window thread
    }
    {
        std::lock_guard lock(s.mutex);
        s.roomWanted = entries;
        s.roomAnswered = false;
    }
    s.changed.notify_all();
    if (g_editor.windows.edit != NULLHANDLE) {
        WinPostMsg(g_editor.windows.edit, UM_INDEXROOM, 0, 0);
    }
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.roomAnswered; });
    s.roomWanted = 0;
    return s.roomGranted;
}

void NoteIndexerWork(IndexerState& s, std::uint64_t bytes)
{
    if (s.workTotal == 0) {
        return;
    }
    const std::uint64_t done = s.workDone.fetch_add(bytes) + bytes;
    // The last hundredth is the end of the run itself (UM_INDEXDONE).
    const int percent = static_cast<int>(std::min<std::uint64_t>(done * 100 / s.workTotal, 99));
    std::lock_guard lock(s.progressMutex);
    if (percent > s.percentPosted) {
        s.percentPosted = percent;
        if (g_editor.windows.edit != NULLHANDLE) {
            WinPostMsg(g_editor.windows.edit, UM_INDEXPROGRESS, static_cast<MPARAM>(percent),
                       static_cast<MPARAM>(s.run));
        }
    }
}

void StartIndexer(LineIndex* index, const char* image, std::uint32_t size, LoadWarnings warnings)
{
    WaitForIndexer();
    IndexerState& s = TheIndexer();
    if (s.batch == nullptr) {
        s.batch.reset(new (std::nothrow) LineEntry[kBatchEntries]);
    }
    if (s.batch == nullptr) {
        ReportMessage(kMemoryShortMessage);
        std::lock_guard lock(s.mutex);
        s.report = {};
        s.report.incomplete = true;
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        s.running = true;
        s.onOwnThread = true;
        s.roomWanted = 0;
        s.roomAnswered = false;
        ++s.run;
        s.warnings = warnings;
        s.warningsTaken = true;
        s.report = {};
        s.index = index;
        s.image = image;
        s.size = size;
        g_editor.text.indexingActive.store(true);
    }
    TID thread = 0;
    if (DosCreateThread(&thread, IndexerThread, 0, CREATE_READY, kIndexerStack) == NO_ERROR) {
        std::lock_guard lock(s.mutex);
        s.thread = thread;
        return;
    }
    // No thread: the text is indexed before the call returns rather than
    // left empty.
    {
        std::lock_guard lock(s.mutex);
        s.onOwnThread = false;
    }
    RunIndexer();
}

namespace {

// Window thread: waits until `done` holds or the run has ended, enlarging
// the index whenever the run asks meanwhile.
template <typename Done>
void WaitServingRoom(IndexerState& s, Done done)
{
    std::unique_lock lock(s.mutex);
    while (s.running && !done()) {
        s.changed.wait(lock, [&] { return !s.running || done() || (s.roomWanted > 0 && !s.roomAnswered); });
        if (s.running && s.roomWanted > 0 && !s.roomAnswered) {
            lock.unlock();
            ServeIndexerRoom();
            lock.lock();
        }
    }
}

}  // namespace

void WaitForIndexer()
{
    IndexerState& s = TheIndexer();
    WaitServingRoom(s, [] { return false; });
    TID thread = 0;
    {
        std::lock_guard lock(s.mutex);
        thread = std::exchange(s.thread, 0);
    }
    if (thread != 0) {
        DosWaitThread(&thread, DCWW_WAIT);
    }
}

void WaitForIndexedLines(std::int32_t lines)
{
    IndexerState& s = TheIndexer();
    WaitServingRoom(s, [&] { return s.index->count.load() >= lines; });
}

namespace {

// Window thread: the last run whose end was shown.  A run's progress
// messages all come before its UM_INDEXDONE.
std::uint32_t g_progressEndedRun = 0;

}  // namespace

void ServeIndexerProgress(std::uint32_t percent, std::uint32_t run)
{
    IndexerState& s = TheIndexer();
    {
        std::lock_guard lock(s.mutex);
        if (run != s.run || run == g_progressEndedRun) {
            return;  // a message of an earlier run
        }
    }
    RaiseIndexingProgress(static_cast<int>(std::min<std::uint32_t>(percent, 99)));
}

void EndIndexerProgress(std::uint32_t run)
{
    g_progressEndedRun = run;
    RaiseIndexingProgress(kIndexingEnded);
}

bool IndexerRunning() { return g_editor.text.indexingActive.load(); }

void ServeIndexerRoom()
{
    IndexerState& s = TheIndexer();
    LineIndex* index = nullptr;
    std::size_t entries = 0;
    {
        std::lock_guard lock(s.mutex);
        if (s.roomWanted == 0 || s.roomAnswered) {
            return;
        }
        index = s.index;
        entries = s.roomWanted;
    }
    const bool granted = GrowIndex(index, entries);
    {
        std::lock_guard lock(s.mutex);
        s.roomGranted = granted;
        s.roomAnswered = true;
    }
    s.changed.notify_all();
}

std::optional<IndexerReport> TakeIndexerWarnings(std::uint32_t run)
{
    IndexerState& s = TheIndexer();
    std::lock_guard lock(s.mutex);
    if (s.running || run != s.run || s.warningsTaken || s.warnings == LoadWarnings::Quiet) {
        return std::nullopt;
    }
    s.warningsTaken = true;
    return s.report;
}

bool IndexerLeftTextIncomplete()
{
    IndexerState& s = TheIndexer();
    std::lock_guard lock(s.mutex);
    return !s.running && s.report.incomplete;
}

void ForgetIndexerReport()
{
    IndexerState& s = TheIndexer();
    std::lock_guard lock(s.mutex);
    if (!s.running) {
        s.report = {};
        s.warningsTaken = true;
    }
}

std::uint64_t LinesAppendedByIndexer() { return g_appendedLines; }
