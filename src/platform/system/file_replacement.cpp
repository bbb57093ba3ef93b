// Atomic replacement of a file: write beside it, flush, rename over it,
// flush the directory.  Whoever reads the name sees the old file or the new
// one, whatever happens in between.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/system/file_handles_internal.h"
#include "platform/cp932.h"
#include "platform/files.h"

namespace {

constexpr int kNameAttempts = 100;

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "/a" gives "/", because cutting at the slash would leave an empty name; "/x/a" gives "/x".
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
    // A name that does not exist passes through unchanged, so a new file can be made under it. A
    // link that leads nowhere fails in realpath instead.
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

// CreateBeside writes this mark and ReplacementOwner looks for it; if it changes, files left under
// the old mark are no longer recognised.
constexpr char kSaveMark[] = ".tqe-save-";

// Whether `name` is a replacement "NAME.tqe-save-PID-N" (or the older hidden
// form ".NAME.tqe-PID-N"), and the process that wrote it.
bool ReplacementOwner(const std::string& name, pid_t* pid)
{
    std::size_t mark = name.rfind(kSaveMark);
    // For "a.txt.tqe-save-4711-0" the mark is at 5 and the digits start at 15. With no mark this
    // sum is meaningless, but the branch below sets digits anew before it is used.
    std::size_t digits = mark + std::strlen(kSaveMark);
    if (mark == std::string::npos || mark == 0) {
        mark = name.rfind(".tqe-");
        digits = mark + 5;
        // The older form needs the leading dot and at least one character of the name before the
        // mark: ".a.tqe-12-0" has its mark at 2 and its digits at 7.
        if (mark == std::string::npos || name[0] != '.' || mark <= 1) {
            return false;
        }
    }
    const std::size_t dash = name.find('-', digits);
    if (dash == std::string::npos || dash == digits || dash + 1 == name.size()) {
        return false;
    }
    // Everything but the first dash must be a digit, so "notes.tqe-save-old-1" is not taken for a
    // replacement and deleted.
    for (std::size_t i = digits; i < name.size(); ++i) {
        if (i != dash && (name[i] < '0' || name[i] > '9')) {
            return false;
        }
    }
    *pid = static_cast<pid_t>(std::strtol(name.c_str() + digits, nullptr, 10));
    // Zero or a negative number would make kill address a process group instead of one process.
    return *pid > 0;
}

// Signal 0 only probes. A process of another user fails with EPERM but does exist, so ESRCH alone
// means it is gone.
bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// Replacements that an editor of this user left in `directory` when it was
// killed while saving: their process is gone, nobody finishes them.
void RemoveStaleReplacements(const std::string& directory)
{
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        pid_t pid = 0;
        struct stat info {};
        // Files of this very process are passed over, since another thread may still be writing
        // them. If the old process number is in use again, the file stays until a later save finds
        // it free. Links are not followed, so only a plain file of the effective user is removed.
        if (ReplacementOwner(entry->d_name, &pid) && pid != getpid() && !ProcessRuns(pid) &&
            fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
            unlinkat(dirFd, entry->d_name, 0);
        }
    }
    closedir(dir);
}

// Answers an open descriptor, or -1 with errno set. The new file shares the target's directory
// because rename cannot cross file systems. The atomic serial gives threads saving at the same
// time different names.
int CreateBeside(const std::string& target, std::string* replacement)
{
    static std::atomic<unsigned> serial{0};
    RemoveStaleReplacements(DirectoryOf(target));
    const std::string stem = DirectoryOf(target) + "/" + BaseNameOf(target) + kSaveMark +
                             std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *replacement = stem + std::to_string(serial++);
        // O_EXCL refuses a name that exists, and the loop then tries the next number. The mode
        // less the umask is what a brand-new file keeps; for an existing target the caller copies
        // the old mode over it.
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

// The file is cut where the new text ended, then flushed.
APIRET CommitInPlace(FileRecord& record)
{
    // The write position counts as the end of the text: after 60 bytes written over a file of 100,
    // the file is cut to 60. The flush follows the cut so that it covers the new length too.
    const off_t end = lseek(record.fd, 0, SEEK_CUR);
    if (end < 0 || ftruncate(record.fd, end) != 0 || fsync(record.fd) != 0) {
        return FileError(errno);
    }
    const int fd = record.fd;
    // Cleared before the close, even if that fails: the number may at once belong to another
    // thread's file, which the destructor must not close.
    record.fd = -1;
    return close(fd) == 0 ? NO_ERROR : FileError(errno);
}

// Callers pass errno as an argument, so it is read before unlink can change it. The target is
// still untouched here; only the unfinished copy goes.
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
    // rename asks permission of the directory alone and would replace a read-only file, so the
    // file's own write permission is tested here.
    if (exists && (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0)) {
        return ERROR_ACCESS_DENIED;
    }
    std::string replacement;
    const int fd = CreateBeside(target, &replacement);
    if (fd < 0) {
        return FileError(errno);
    }
    // From here the record owns the descriptor, and an early return closes it.
    auto record = std::make_shared<FileRecord>(fd, true);
    record->replaced = target;
    record->replacement = replacement;
    if (exists) {
        // Owner and group only where the host lets us; the permissions always.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        // Comes after fchown, because a change of owner can clear the set-user-ID and set-group-ID
        // bits.
        if (fchmod(fd, old.st_mode & 07777) != 0) {
            return GiveUp(record, errno);
        }
    }
    *file = RegisterFile(std::move(record));
    return NO_ERROR;
}

APIRET PlatformCommitReplacement(HFILE file)
{
    // The handle is used up whether the commit succeeds or fails; after an error the caller has to
    // start a new replacement.
    const std::shared_ptr<FileRecord> record = TakeFile(file);
    if (record != nullptr && record->inPlace) {
        return CommitInPlace(*record);
    }
    if (record == nullptr || record->replacement.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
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
    if (record != nullptr && record->inPlace) {
        return NO_ERROR;  // what was written stays; the record closes the file
    }
    if (record == nullptr || record->replacement.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    // The target needs no repair, as nothing but the commit's rename touches it. The descriptor is
    // still open here and closes with the record.
    unlink(record->replacement.c_str());
    record->replacement.clear();
    return NO_ERROR;
}

ReplacementWay PlatformReplacementWay(PCSZ name)
{
    std::string host;
    std::string target;
    int error = 0;
    struct stat info {};
    if (!HostFileName(name, &host) || !ResolveTarget(host, &target, &error) ||
        stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(target.c_str(), W_OK) != 0) {
        return ReplacementWay::Rename;  // nothing to write over: the usual way reports why
    }
    // With more than one hard link, a rename would give this name a new file and leave the other
    // names on the old text. Without write and search permission on the directory, no file can be
    // made beside the target.
    if (info.st_nlink > 1 || access(DirectoryOf(target).c_str(), W_OK | X_OK) != 0) {
        return ReplacementWay::InPlace;
    }
    return ReplacementWay::Rename;
}

APIRET PlatformCreateInPlaceWrite(PCSZ name, HFILE* file)
{
    std::string host;
    if (file == nullptr || !HostFileName(name, &host)) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Neither creates nor truncates: the file must exist, and old text beyond what is written
    // stays until the commit cuts it. open follows a link by itself, so the name needs no
    // resolving.
    const int fd = open(host.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return FileError(errno);
    }
    auto record = std::make_shared<FileRecord>(fd, true);
    record->inPlace = true;
    record->replaced = host;
    *file = RegisterFile(std::move(record));
    return NO_ERROR;
}

namespace {

void FillStamp(const struct stat& info, PlatformFileStamp* stamp)
{
    stamp->exists = true;
    stamp->device = static_cast<std::uint64_t>(info.st_dev);
    stamp->inode = static_cast<std::uint64_t>(info.st_ino);
    stamp->size = static_cast<std::uint64_t>(info.st_size);
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020.
    stamp->modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                      info.st_mtim.tv_nsec;
    stamp->links = static_cast<std::uint32_t>(info.st_nlink);
}

}  // namespace

APIRET PlatformQueryFileStamp(PCSZ name, PlatformFileStamp* stamp)
{
    std::string host;
    if (stamp == nullptr || !HostFileName(name, &host)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *stamp = {};
    struct stat info {};
    if (stat(host.c_str(), &info) != 0) {
        // A missing file is an answer, not an error: the stamp stays as emptied above, without
        // FillStamp setting exists.
        return errno == ENOENT ? NO_ERROR : FileError(errno);
    }
    FillStamp(info, stamp);
    return NO_ERROR;
}

APIRET PlatformQueryOpenFileStamp(HFILE file, PlatformFileStamp* stamp)
{
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (stamp == nullptr || record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    *stamp = {};
    struct stat info {};
    // Asks the descriptor, not the name, so the answer is about the opened file even if the name
    // has since been renamed over.
    if (fstat(record->fd, &info) != 0) {
        return FileError(errno);
    }
    FillStamp(info, stamp);
    return NO_ERROR;
}

std::string PlatformLastFileErrorText()
{
    const int error = LastFileErrno();
    if (error == 0) {
        return {};
    }
    char text[256];
    // This form of strerror_r may answer a fixed string and leave the buffer unused, so the
    // returned pointer is what counts.
    const char* reason = strerror_r(error, text, sizeof text);
    return cp932::FromUtf8(reason);
}
