// Atomic replacement of a file: write beside it, flush, rename over it,
// flush the directory.  Whoever reads the name sees the old file or the new
// one, whatever happens in between.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/system/file_handles_internal.h"
#include "platform/files.h"

namespace {

constexpr int kNameAttempts = 100;

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file the name stands for: a symbolic link is replaced by the file it
// leads to, not by a plain file of the link's name.
bool ResolveTarget(const std::string& name, std::string* target, int* error)
{
    struct stat link {};
    if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        *target = name;
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(name.c_str(), resolved) == nullptr) {
        *error = errno;
        return false;
    }
    *target = resolved;
    return true;
}

int CreateBeside(const std::string& target, std::string* replacement)
{
    static std::atomic<unsigned> serial{0};
    const std::string stem = DirectoryOf(target) + "/." + BaseNameOf(target) + ".tqe-" +
                             std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *replacement = stem + std::to_string(serial++);
        const int fd = open(replacement->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

void SyncDirectory(const std::string& directory)
{
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename is done; a directory that cannot be flushed leaves it to
        // the system's own writeback.
        fsync(fd);
        close(fd);
    }
}

APIRET GiveUp(const std::shared_ptr<FileRecord>& record, int error)
{
    unlink(record->replacement.c_str());
    record->replacement.clear();
    return FileError(error);
}

}  // namespace

APIRET PlatformCreateReplacement(PCSZ name, HFILE* file)
{
    std::string host;
    if (file == nullptr || !HostFileName(name, &host)) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::string target;
    int error = 0;
    if (!ResolveTarget(host, &target, &error)) {
        return FileError(error);
    }
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return FileError(errno);
    }
    if (exists && (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0)) {
        return ERROR_ACCESS_DENIED;
    }
    std::string replacement;
    const int fd = CreateBeside(target, &replacement);
    if (fd < 0) {
        return FileError(errno);
    }
    auto record = std::make_shared<FileRecord>(fd, true);
    record->replaced = target;
    record->replacement = replacement;
    if (exists) {
        // Owner and group only where the host lets us; the permissions always.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        if (fchmod(fd, old.st_mode & 07777) != 0) {
            return GiveUp(record, errno);
        }
    }
    *file = RegisterFile(std::move(record));
    return NO_ERROR;
}

APIRET PlatformCommitReplacement(HFILE file)
{
    const std::shared_ptr<FileRecord> record = TakeFile(file);
    if (record == nullptr || record->replacement.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    if (fsync(record->fd) != 0) {
        return GiveUp(record, errno);
    }
    const int fd = record->fd;
    record->fd = -1;
    if (close(fd) != 0) {
        return GiveUp(record, errno);
    }
    if (rename(record->replacement.c_str(), record->replaced.c_str()) != 0) {
        return GiveUp(record, errno);
    }
    record->replacement.clear();
    SyncDirectory(DirectoryOf(record->replaced));
    return NO_ERROR;
}

APIRET PlatformDiscardReplacement(HFILE file)
{
    const std::shared_ptr<FileRecord> record = TakeFile(file);
    if (record == nullptr || record->replacement.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    unlink(record->replacement.c_str());
    record->replacement.clear();
    return NO_ERROR;
}
