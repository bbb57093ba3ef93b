// Canonical file names, for telling whether two names are the same file.
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/system/file_handles_internal.h"

std::string PlatformCanonicalPath(PCSZ name)
{
    std::string host;
    if (!HostFileName(name, &host)) {
        return {};
    }
    char resolved[PATH_MAX];
    if (realpath(host.c_str(), resolved) == nullptr) {
        return {};
    }
    std::string canonical;
    return cp932::FromUtf8Exact(resolved, &canonical) ? canonical : std::string();
}
