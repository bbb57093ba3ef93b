#include "core/settings_bytes.h"

#include "core/directories.h"
#include "platform/dos.h"
#include "platform/files.h"

std::optional<std::string> ReadSettingsBytes(std::string_view name)
{
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    const std::string path = SettingsReadPath(name);
    if (DosOpen(path.c_str(), &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
        return std::nullopt;
    }
    std::string bytes;
    char piece[4096];
    for (;;) {
        ULONG read = 0;
        if (DosRead(file, piece, sizeof piece, &read) != NO_ERROR) {
            DosClose(file);
            return std::nullopt;
        }
        if (read == 0) {
            break;
        }
        bytes.append(piece, read);
    }
    DosClose(file);
    return bytes;
}

bool WriteSettingsBytes(std::string_view name, std::string_view bytes)
{
    HFILE file = NULLHANDLE;
    const std::string path = SettingsWritePath(name);
    if (PlatformCreateReplacement(path.c_str(), &file) != NO_ERROR) {
        return false;
    }
    ULONG written = 0;
    if (DosWrite(file, bytes.data(), static_cast<ULONG>(bytes.size()), &written) != NO_ERROR ||
        written != bytes.size()) {
        PlatformDiscardReplacement(file);
        return false;
    }
    return PlatformCommitReplacement(file) == NO_ERROR;
}
