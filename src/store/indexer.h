// The background indexer: after a load it cuts the file image into lines
// and appends an entry per line that points into the image, in batches, so
// the first screen can be drawn while the rest still arrives.  Enlarging the
// index is left to the window thread (UM_INDEXROOM), so that a failure is
// reported there; at the end UM_INDEXDONE goes to the edit window.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/messages.h"

struct LineIndex;

// Posted by the indexer when the index is full; the window thread answers
// with ServeIndexerRoom.  A program message of the edit window, clear of the
// numbers other copies use.
inline constexpr ULONG UM_INDEXROOM = WM_USER + 0x70;
// Posted by the indexer of a large image each time another hundredth of its
// work is done (mp1 the share in percent, mp2 the run); the window thread
// hands it on with ServeIndexerProgress.
inline constexpr ULONG UM_INDEXPROGRESS = WM_USER + 0x71;
// Images from this size on report their progress.
inline constexpr std::uint32_t kProgressFromBytes = std::uint32_t{4} << 20;

// How a run's text differs from its image.
struct IndexerReport {
    std::int32_t linesCut = 0;       // lines longer than 255 bytes, cut into pieces
    std::uint32_t bytesLeftOut = 0;  // bytes lost after a 0x1A or from a NUL on
    bool incomplete = false;         // the index could not grow: later lines are missing
};

enum class LoadWarnings { Show, Quiet };

// Starts indexing `size` bytes at `image` into `index` once a running indexer
// has ended.  Without a thread it indexes on the calling thread.
void StartIndexer(LineIndex* index, const char* image, std::uint32_t size, LoadWarnings warnings);
// Waits until the running indexer (if any) has ended, enlarging the index
// meanwhile when it asks.  Window thread only, and never while holding the
// text-store lock, which the indexer needs.
void WaitForIndexer();
// Waits until the index holds `lines` lines or the indexer has ended.
void WaitForIndexedLines(std::int32_t lines);
// True while lines are still arriving: the open line moves and nothing may
// be typed on it.
bool IndexerRunning();
// The window thread's answer to UM_INDEXROOM.
void ServeIndexerRoom();
// The window thread's answer to UM_INDEXPROGRESS: raises the progress event
// while that run still goes on.
void ServeIndexerProgress(std::uint32_t percent, std::uint32_t run);
// At UM_INDEXDONE of `run`: the progress shown ends.
void EndIndexerProgress(std::uint32_t run);

// The report of the run that UM_INDEXDONE with this number announces, once,
// and only when that run asked for its warnings.
std::optional<IndexerReport> TakeIndexerWarnings(std::uint32_t run);
// True when the last run could not index the whole image (until the text is
// cleared): a save would cut the file.
bool IndexerLeftTextIncomplete();
// Forgets the last run's report: the text it describes is gone.
void ForgetIndexerReport();

// Lines appended by every run so far; read under the text-store lock.
std::uint64_t LinesAppendedByIndexer();
