// Whether a directory takes new files, and private directories made on
// demand (the per-user settings folder).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cp932.h"
#include "platform/files.h"

BOOL PlatformMayWriteDirectory(PCSZ directory)
{
    std::string hostPath;
    if (directory == nullptr || !cp932::ToUtf8Exact(directory, &hostPath)) {
        return FALSE;
    }
    if (hostPath.empty()) {
        hostPath = ".";
    }
    // Effective ids, not the real ones access() would check.
    return faccessat(AT_FDCWD, hostPath.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? TRUE : FALSE;
}

APIRET PlatformCreatePrivateDirectory(PCSZ directory)
{
    std::string hostPath;
    if (directory == nullptr || !cp932::ToUtf8Exact(directory, &hostPath) || hostPath.empty()) {
        return ERROR_PATH_NOT_FOUND;
    }
    for (std::size_t at = hostPath.find('/', 1);; at = hostPath.find('/', at + 1)) {
        const std::string part = hostPath.substr(0, at);
        if (mkdir(part.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
        }
        if (at == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? NO_ERROR : ERROR_PATH_NOT_FOUND;
}
