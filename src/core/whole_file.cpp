/*
 * Opens normal files read-only, either to learn whether that works or to take all their bytes.
 * Both public functions open through the same helper and close the handle before they answer.
 */
#include "core/whole_file.h"

#include "core/directories.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

// Only normal files: opening a pipe or a device would wait for a writer.
bool OpenForReading(const std::string& name, HFILE* file)
{
    ULONG action = 0;
    return IsNormalFile(name) &&
           DosOpen(name.c_str(), file, &action, 0, FILE_NORMAL,
                   OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                   OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) == NO_ERROR;
}

}  // namespace

bool IsReadableFile(const std::string& name)
{
    HFILE file = NULLHANDLE;
    if (!OpenForReading(name, &file)) {
        return false;
    }
    DosClose(file);
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& name)
{
    HFILE file = NULLHANDLE;
    if (!OpenForReading(name, &file)) {
        return std::nullopt;
    }
    // Stays without a value when the size query or the read fails; both paths still reach the
    // close below.
    std::optional<std::string> data;
    FILESTATUS3 info{};
    if (DosQueryFileInfo(file, FIL_STANDARD, &info, sizeof info) == NO_ERROR) {
        std::string bytes(info.cbFile, '\0');
        ULONG got = 0;
        if (PlatformReadWholeFile(file, bytes.data(), info.cbFile, &got) == NO_ERROR) {
            // The buffer was sized from the file's reported length, so a shorter read would
            // otherwise leave zero bytes at the end.
            bytes.resize(got);
            data = std::move(bytes);
        }
    }
    DosClose(file);
    return data;
}
