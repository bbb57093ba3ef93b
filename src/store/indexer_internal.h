// What the indexer's run shares with the calls that start, wait for and
// serve it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/types.h"
#include "store/indexer.h"
#include "store/line_index.h"

struct IndexerState {
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    bool onOwnThread = false;
    TID thread = 0;
    // The run waits for `roomWanted` more slots until the window thread has
    // answered.
    std::size_t roomWanted = 0;
    bool roomAnswered = false;
    bool roomGranted = false;
    std::uint32_t run = 0;
    LoadWarnings warnings = LoadWarnings::Quiet;
    bool warningsTaken = true;
    IndexerReport report;  // of the last run; complete once running is false
    // Taken once on the window thread, so the run never has to report a
    // shortage itself.
    std::unique_ptr<LineEntry[]> batch;
    LineIndex* index = nullptr;
    const char* image = nullptr;
    std::uint32_t size = 0;
    // Progress of a large run: bytes scanned of all passes over the image
    // (0 total: not reported), and the last share posted.
    std::atomic<std::uint64_t> workDone{0};
    std::uint64_t workTotal = 0;
    std::mutex progressMutex;
    int percentPosted = -1;
};

inline constexpr std::size_t kBatchEntries = 16384;

IndexerState& TheIndexer();

// Run: waits until the index has room for `entries` more lines before the
// open line; false when it could not be enlarged.  Call without holding the
// text-store lock.
bool AskForRoom(IndexerState& state, std::size_t entries);
// Lines appended by every run so far; changed under the text-store lock.
std::uint64_t& AppendedLines();

// Run: `bytes` more of the image were scanned; posts UM_INDEXPROGRESS when
// the share reaches another hundredth.  Any thread of the run.
void NoteIndexerWork(IndexerState& state, std::uint64_t bytes);

// Cuts the image into lines and appends them; runs on the indexer's thread.
IndexerReport IndexImage(IndexerState& state);
