// PlatformReadWholeFile: a large file goes into fresh memory fastest when
// several threads each fault in and fill a slice of it.  Huge-page advice
// was measured too and left out: the time to zero and back 2 MiB pages
// varied so much that loads became slower as often as faster.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "platform/system/file_handles_internal.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kSliceAlignment = std::size_t{2} << 20;
constexpr std::size_t kSliceLeast = std::size_t{8} << 20;
constexpr unsigned kMostReaders = 8;
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

struct Slice {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t got = 0;
    int error = 0;
};

void ReadSlice(int fd, char* buffer, Slice* slice)
{
    while (slice->got < slice->length) {
        const std::size_t at = slice->offset + slice->got;
        const ssize_t n = pread(fd, buffer + at,
                                std::min(slice->length - slice->got, kLargestTransfer),
                                static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            slice->error = errno;
            return;
        }
        if (n == 0) {
            return;  // the file ended early
        }
        slice->got += static_cast<std::size_t>(n);
    }
}

std::vector<Slice> SlicesFor(std::size_t length)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t readers =
        std::clamp<std::size_t>(length / kSliceLeast, 1, std::min(kMostReaders, cores));
    const std::size_t step =
        ((length + readers - 1) / readers + kSliceAlignment - 1) & ~(kSliceAlignment - 1);
    std::vector<Slice> slices;
    for (std::size_t offset = 0; offset < length; offset += step) {
        slices.push_back({offset, std::min(step, length - offset)});
    }
    return slices;
}

}  // namespace

APIRET PlatformReadWholeFile(HFILE file, void* buffer, ULONG length, ULONG* bytesRead)
{
    if (bytesRead) {
        *bytesRead = 0;
    }
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (!record->regular) {
        return DosRead(file, buffer, length, bytesRead);
    }
    auto* bytes = static_cast<char*>(buffer);
    std::vector<Slice> slices = SlicesFor(length);
    std::vector<std::thread> readers;
    for (std::size_t i = 1; i < slices.size(); ++i) {
        try {
            readers.emplace_back(ReadSlice, record->fd, bytes, &slices[i]);
        } catch (...) {
            ReadSlice(record->fd, bytes, &slices[i]);  // no thread: read it here
        }
    }
    if (!slices.empty()) {
        ReadSlice(record->fd, bytes, &slices[0]);
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    // The image ends at the first slice that came up short.
    std::size_t total = 0;
    for (const Slice& slice : slices) {
        if (slice.error != 0) {
            return ERROR_READ_FAULT;
        }
        total += slice.got;
        if (slice.got < slice.length) {
            break;
        }
    }
    // Later reads go on after what was read, as after one read call.
    lseek(record->fd, static_cast<off_t>(total), SEEK_SET);
    if (bytesRead) {
        *bytesRead = static_cast<ULONG>(total);
    }
    return NO_ERROR;
}
