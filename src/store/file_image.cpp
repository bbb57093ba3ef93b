#include "store/file_image.h"

#include "platform/dos.h"
#include "platform/files.h"

ImageRead ReadFileImage(HFILE file, std::uint32_t size, FileImage* image)
{
    *image = {};
    void* base = nullptr;
    if (size == 0 || DosAllocMem(&base, size, PAG_COMMIT | PAG_READ | PAG_WRITE) != NO_ERROR) {
        return ImageRead::NoMemory;
    }
    ULONG got = 0;
    if (PlatformReadWholeFile(file, base, size, &got) != NO_ERROR) {
        DosFreeMem(base);
        return ImageRead::ReadError;
    }
    *image = {static_cast<char*>(base), got};
    return ImageRead::Done;
}

void ReleaseFileImage(FileImage* image)
{
    if (image->base != nullptr) {
        DosFreeMem(image->base);
    }
    *image = {};
}
