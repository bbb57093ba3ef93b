// Finding files on the host: names are converted exactly, a file counts
// only when it is a regular file.
#include "platform/search_path.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

constexpr ULONG kAllocationUnit = 4096;

// A name that has no exact host conversion counts as no file, so a lossy spelling never reaches
// stat. stat follows symbolic links, so a link to a regular file passes while a directory fails.
// info is meaningful only when the answer is true.
bool IsNormalFile(const std::string& cp932Name, struct stat* info)
{
    std::string hostName;
    return cp932::ToUtf8Exact(cp932Name, &hostName) && stat(hostName.c_str(), info) == 0 &&
           S_ISREG(info->st_mode);
}

std::string Joined(std::string_view directory, std::string_view name)
{
    std::string joined(directory);
    if (!joined.empty() && joined.back() != PATH_SEPARATOR) {
        joined += PATH_SEPARATOR;
    }
    joined += name;
    return joined;
}

// Without SEARCH_ENVIRONMENT, path is itself the list of directories; with it, path names the
// variable that holds the list. found is what tells a missing variable from one that is set but
// empty, since both give an empty string.
std::string DirectoryList(ULONG control, PCSZ path, bool* found)
{
    *found = true;
    if (!(control & SEARCH_ENVIRONMENT)) {
        return path;
    }
    PCSZ value = nullptr;
    *found = DosScanEnv(path, &value) == NO_ERROR;
    return *found ? value : "";
}

void Describe(const std::string& name, const struct stat& info, FILEFINDBUF3* buffer)
{
    // Only the part after the last separator is reported; a name without a separator is taken
    // whole.
    const std::size_t slash = name.rfind(PATH_SEPARATOR);
    const std::string_view base =
        std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    // One byte of achName is kept back for the terminator, so a longer name is cut and cchName
    // gives the cut length.
    const std::size_t length = std::min(base.size(), sizeof buffer->achName - 1);
    buffer->cbFile = static_cast<ULONG>(info.st_size);
    // Rounds up to whole units: 5000 bytes report 8192, 4096 stay 4096 and an empty file reports
    // 0.
    buffer->cbFileAlloc =
        static_cast<ULONG>((info.st_size + kAllocationUnit - 1) / kAllocationUnit * kAllocationUnit);
    buffer->attrFile = FILE_NORMAL;
    buffer->cchName = static_cast<UCHAR>(length);
    std::memcpy(buffer->achName, base.data(), length);
    buffer->achName[length] = '\0';
}

}  // namespace

// Looks up exactly the one name given, without expanding patterns, so a search yields one entry or
// none.
APIRET DosFindFirst(PCSZ name, HDIR* dir, ULONG /*attributes*/, FILEFINDBUF3* buffer,
                    ULONG bufferLength, ULONG* count, ULONG /*infoLevel*/)
{
    struct stat info {};
    if (name == nullptr || !IsNormalFile(name, &info)) {
        if (count) {
            *count = 0;
        }
        return ERROR_NO_MORE_FILES;
    }
    if (buffer != nullptr) {
        // Checked before Describe writes anything; on this return dir and count are left as the
        // caller had them.
        if (bufferLength < sizeof(FILEFINDBUF3)) {
            return ERROR_BUFFER_OVERFLOW;
        }
        Describe(name, info, buffer);
    }
    if (dir) {
        *dir = HDIR_SYSTEM;
    }
    if (count) {
        *count = 1;
    }
    return NO_ERROR;
}

// Nothing stays open between the calls.
APIRET DosFindClose(HDIR /*dir*/) { return NO_ERROR; }

APIRET DosSearchPath(ULONG control, PCSZ path, PCSZ name, PSZ result, ULONG resultLength)
{
    if (path == nullptr || name == nullptr || result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    bool listFound = false;
    std::string list = DirectoryList(control, path, &listFound);
    if (!listFound) {
        return ERROR_ENVVAR_NOT_FOUND;
    }
    // The current directory goes in front, so it is searched before each listed directory.
    if (control & SEARCH_CUR_DIRECTORY) {
        list = ".:" + list;
    }
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        // The last entry has no colon after it, so the whole remainder is consumed, which ends the
        // loop.
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        struct stat info {};
        const std::string candidate = Joined(directory, name);
        // Empty entries, as in "/a::/b", are skipped; Joined would otherwise turn them into the
        // bare name, which means the current directory.
        if (directory.empty() || !IsNormalFile(candidate, &info)) {
            continue;
        }
        // The first match decides: when it does not fit with its terminator the search ends here,
        // even if a later directory would give a shorter path.
        if (candidate.size() + 1 > resultLength) {
            return ERROR_BUFFER_OVERFLOW;
        }
        std::memcpy(result, candidate.c_str(), candidate.size() + 1);
        return NO_ERROR;
    }
    return ERROR_FILE_NOT_FOUND;
}
