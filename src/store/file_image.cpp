/*
 * Reads an open file into a memory object that the FileImage then owns until it is released. A
 * known size is read straight into the object; a size of 0 goes through a growing string first, as
 * the object's size must be known when it is allocated. The image is filled in only after the read
 * has succeeded.
 */
#include "store/file_image.h"

#include <cstring>
#include <limits>
#include <string>

#include "platform/dos.h"
#include "platform/files.h"

namespace {

// A file of unknown size, read in pieces to its end.
ImageRead ReadToEnd(HFILE file, FileImage* image)
{
    constexpr std::size_t kPiece = 64 * 1024;
    constexpr std::uint64_t kLargest = std::numeric_limits<ULONG>::max();
    std::string bytes;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        ULONG got = 0;
        if (DosRead(file, bytes.data() + had, kPiece, &got) != NO_ERROR) {
            return ImageRead::ReadError;
        }
        // Cut back to what arrived, so a short read leaves no gap before the next piece.
        bytes.resize(had + got);
        // Only a read of no bytes ends the loop; a short piece does not.
        if (got == 0) {
            break;
        }
        // Both the allocation and the image hold the size in 32 bits.
        if (bytes.size() > kLargest) {
            return ImageRead::TooLarge;
        }
    }
    void* base = nullptr;
    if (bytes.empty()) {
        return ImageRead::Done;
    }
    if (DosAllocMem(&base, static_cast<ULONG>(bytes.size()), PAG_COMMIT | PAG_READ | PAG_WRITE) !=
        NO_ERROR) {
        return ImageRead::NoMemory;
    }
    std::memcpy(base, bytes.data(), bytes.size());
    *image = {static_cast<char*>(base), static_cast<std::uint32_t>(bytes.size())};
    return ImageRead::Done;
}

}  // namespace

ImageRead ReadFileImage(HFILE file, std::uint32_t size, FileImage* image)
{
    *image = {};
    if (size == 0) {
        return ReadToEnd(file, image);
    }
    void* base = nullptr;
    if (DosAllocMem(&base, size, PAG_COMMIT | PAG_READ | PAG_WRITE) != NO_ERROR) {
        return ImageRead::NoMemory;
    }
    ULONG got = 0;
    if (PlatformReadWholeFile(file, base, size, &got) != NO_ERROR) {
        // The image does not own the object yet, so nobody else would free it.
        DosFreeMem(base);
        return ImageRead::ReadError;
    }
    *image = {static_cast<char*>(base), got};
    return ImageRead::Done;
}

void ReleaseFileImage(FileImage* image)
{
    // Makes releasing an empty image harmless. Only this copy is cleared, so another copy with the
    // same base must not be released too.
    if (image->base != nullptr) {
        DosFreeMem(image->base);
    }
    *image = {};
}
