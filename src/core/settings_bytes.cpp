/*
 * Reads, looks for and replaces whole settings files by name, with separate lookups for the read
 * path and the write path. New bytes go to a replacement, which is committed only after they are
 * all written.
 */
#include "core/settings_bytes.h"

#include "core/directories.h"
#include "core/whole_file.h"
#include "platform/dos.h"
#include "platform/files.h"

std::optional<std::string> ReadSettingsBytes(std::string_view name)
{
    return ReadWholeFile(SettingsReadPath(name));
}

bool SettingsFileExists(std::string_view name)
{
    ULONG type = 0;
    return PlatformQueryPathType(SettingsReadPath(name).c_str(), &type) != ERROR_FILE_NOT_FOUND;
}

bool WriteSettingsBytes(std::string_view name, std::string_view bytes)
{
    HFILE file = NULLHANDLE;
    const std::string path = SettingsWritePath(name);
    if (PlatformCreateReplacement(path.c_str(), &file) != NO_ERROR) {
        return false;
    }
    ULONG written = 0;
    // A write that reports success but stores fewer bytes also counts as a failure.
    if (DosWrite(file, bytes.data(), static_cast<ULONG>(bytes.size()), &written) != NO_ERROR ||
        written != bytes.size()) {
        PlatformDiscardReplacement(file);
        return false;
    }
    return PlatformCommitReplacement(file) == NO_ERROR;
}
