// DosOpen and the calls on open files, over POSIX descriptors.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <limits>

#include "platform/dos.h"
#include "platform/system/file_handles_internal.h"
#include "platform/testing/test_hooks_files.h"

namespace {

// Carries out opening, reading, writing, positioning, querying and closing of files with POSIX
// calls. DosOpen puts a descriptor into a FileRecord and hands out a handle; the handle calls look
// that record up with FindFile, and DosClose takes it with TakeFile. The shared_ptr they hold
// keeps the record alive until the call returns, even when another thread closes the handle
// meanwhile. Calls that take a name pass it through HostFileName first. The write calls also share
// g_writeBudget, a test hook's limit that imitates a full disk.
constexpr ULONG kExistingMask = 0x000F;
constexpr ULONG kMissingMask = 0x00F0;
constexpr ULONG kAccessMask = 0x0007;
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;
// Another program may create or remove the file between two attempts.
constexpr int kOpenAttempts = 8;

std::atomic<std::int64_t> g_writeBudget{-1};

// How many of `length` bytes the disk-full hook lets through.
ULONG WritableBytes(ULONG length)
{
    // The exchange succeeds only if the budget is still what was read; otherwise `budget` is
    // reloaded and the share worked out again. With 100 left, a write of 60 gets 60 and leaves 40,
    // the next write of 60 gets 40 and leaves 0. A negative budget sets no limit.
    std::int64_t budget = g_writeBudget.load();
    while (budget >= 0) {
        const std::int64_t allowed = std::min<std::int64_t>(budget, length);
        if (g_writeBudget.compare_exchange_weak(budget, budget - allowed)) {
            return static_cast<ULONG>(allowed);
        }
    }
    return length;
}

// An access value outside the three cases gives -1, which DosOpen must reject before combining the
// result with other flags, as -1 has every bit set.
int AccessFlags(ULONG openMode)
{
    switch (openMode & kAccessMask) {
    case OPEN_ACCESS_READONLY:
        return O_RDONLY;
    case OPEN_ACCESS_WRITEONLY:
        return O_WRONLY;
    case OPEN_ACCESS_READWRITE:
        return O_RDWR;
    default:
        return -1;
    }
}

// Opens an existing file (true), or reports why not in *error: ENOENT lets
// the caller go on to create it.
bool OpenExisting(const std::string& path, int flags, int* fd, int* error)
{
    // Without O_NONBLOCK, opening a FIFO for reading would block until another process opened it
    // for writing.
    do {
        *fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    } while (*fd < 0 && errno == EINTR);
    *error = errno;
    if (*fd >= 0) {
        // Only the open was not to wait; reads and writes wait as usual.
        fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
    }
    return *fd >= 0;
}

ULONG TypeOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return HANDTYPE_DIRECTORY;
    }
    if (S_ISFIFO(mode)) {
        return HANDTYPE_PIPE;
    }
    if (S_ISSOCK(mode)) {
        return HANDTYPE_SOCKET;
    }
    return S_ISCHR(mode) || S_ISBLK(mode) ? HANDTYPE_DEVICE : HANDTYPE_FILE;
}

// O_EXCL makes the create fail with EEXIST if the name is already there, so success proves that
// this call made the file. DosOpen relies on that to report FILE_CREATED.
bool CreateNew(const std::string& path, int flags, int* fd, int* error)
{
    do {
        *fd = open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (*fd < 0 && errno == EINTR);
    *error = errno;
    return *fd >= 0;
}

}  // namespace

namespace testhooks {
// Any negative count is stored as -1 and turns the hook off; 0 makes the next write of one byte or
// more report a full disk.
void FailFileWritesAfter(std::int64_t bytes) { g_writeBudget.store(bytes < 0 ? -1 : bytes); }
}  // namespace testhooks

APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG /*initialSize*/, ULONG /*attribute*/,
               ULONG openFlags, ULONG openMode, void* /*extendedAttributes*/)
{
    const int access = AccessFlags(openMode);
    if (file == nullptr || access < 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if (openMode & OPEN_FLAGS_DASD) {
        return ERROR_PATH_NOT_FOUND;
    }
    std::string path;
    if (!HostFileName(name, &path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const ULONG ifExists = openFlags & kExistingMask;
    const bool createIfNew = (openFlags & kMissingMask) == OPEN_ACTION_CREATE_IF_NEW;
    const int truncate = ifExists == OPEN_ACTION_REPLACE_IF_EXISTS ? O_TRUNC : 0;

    int fd = -1;
    int error = ENOENT;
    ULONG done = 0;
    // Trying the open before the create tells existed from created without
    // a separate look that another program could outdate.
    for (int attempt = 0; attempt < kOpenAttempts && fd < 0; ++attempt) {
        if (ifExists != OPEN_ACTION_FAIL_IF_EXISTS) {
            if (OpenExisting(path, access | truncate, &fd, &error)) {
                done = truncate ? FILE_TRUNCATED : FILE_EXISTED;
                break;
            }
            // Only a missing file leads on to the create; a refusal such as EACCES is final.
            if (error != ENOENT) {
                return FileError(error);
            }
        }
        if (!createIfNew) {
            return ifExists == OPEN_ACTION_FAIL_IF_EXISTS ? ERROR_OPEN_FAILED : FileError(error);
        }
        if (CreateNew(path, access, &fd, &error)) {
            done = FILE_CREATED;
            break;
        }
        // EEXIST here means the file appeared after the open found none, so the loop goes back to
        // open it. If existing files are to be refused, the same error ends the call instead.
        if (error != EEXIST || ifExists == OPEN_ACTION_FAIL_IF_EXISTS) {
            return error == EEXIST ? ERROR_OPEN_FAILED : FileError(error);
        }
    }
    if (fd < 0) {
        return FileError(error);
    }
    struct stat status {};
    // A directory can be opened read-only, so the refusal has to come after the open. No record
    // holds the descriptor yet, hence the explicit close.
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    *file = RegisterFile(std::make_shared<FileRecord>(fd, S_ISREG(status.st_mode)));
    if (action) {
        *action = done;
    }
    return NO_ERROR;
}

// Fills the buffer from a regular file until `length` bytes or the end of the file; from a pipe or
// device it returns what the first successful read delivers. Reaching the end gives NO_ERROR with
// a short count. After a failure the count still tells how many bytes arrived before it.
APIRET DosRead(HFILE file, void* buffer, ULONG length, ULONG* bytesRead)
{
    ULONG got = 0;
    if (bytesRead) {
        *bytesRead = 0;
    }
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    auto* bytes = static_cast<char*>(buffer);
    APIRET rc = NO_ERROR;
    while (got < length) {
        const ssize_t n = read(record->fd, bytes + got, std::min<std::size_t>(length - got, kLargestTransfer));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            rc = errno == EISDIR ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
            break;
        }
        got += static_cast<ULONG>(n);
        // Asking a pipe or terminal again could block although the caller already has data to work
        // on.
        if (n == 0 || !record->regular) {
            break;
        }
    }
    if (bytesRead) {
        *bytesRead = got;
    }
    return rc;
}

// Writes as much as the hook's budget allows and loops over partial writes. With a budget of 40
// and a length of 60, up to 40 bytes are written and the result is the full-disk error. A real
// failure during the loop replaces that error.
APIRET DosWrite(HFILE file, const void* buffer, ULONG length, ULONG* bytesWritten)
{
    ULONG put = 0;
    if (bytesWritten) {
        *bytesWritten = 0;
    }
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    const ULONG allowed = WritableBytes(length);
    const auto* bytes = static_cast<const char*>(buffer);
    // The full disk of the hook reads as a real one would.
    APIRET rc = allowed < length ? FileError(ENOSPC) : NO_ERROR;
    while (put < allowed) {
        const ssize_t n =
            write(record->fd, bytes + put, std::min<std::size_t>(allowed - put, kLargestTransfer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that moves nothing would never finish.
            rc = n < 0 ? FileError(errno) : ERROR_WRITE_FAULT;
            if (rc == ERROR_OPEN_FAILED) {
                rc = ERROR_WRITE_FAULT;
            }
            break;
        }
        put += static_cast<ULONG>(n);
    }
    if (bytesWritten) {
        *bytesWritten = put;
    }
    return rc;
}

APIRET PlatformWritePieces(HFILE file, const PlatformPiece* pieces, ULONG count, ULONG* bytesWritten)
{
    ULONG put = 0;
    if (bytesWritten) {
        *bytesWritten = 0;
    }
    const std::shared_ptr<FileRecord> record = FindFile(file);
    // The bound protects the fixed array below, which has PLATFORM_MOST_PIECES entries.
    if (record == nullptr || count > PLATFORM_MOST_PIECES) {
        return ERROR_INVALID_HANDLE;
    }
    APIRET rc = NO_ERROR;
    if (g_writeBudget.load() >= 0) {
        // The full-disk hook counts bytes as DosWrite takes them.
        for (ULONG i = 0; i < count && rc == NO_ERROR; ++i) {
            ULONG written = 0;
            rc = DosWrite(file, pieces[i].bytes, pieces[i].length, &written);
            put += written;
        }
    } else {
        iovec vectors[PLATFORM_MOST_PIECES];
        for (ULONG i = 0; i < count; ++i) {
            vectors[i] = {const_cast<void*>(pieces[i].bytes), pieces[i].length};
        }
        iovec* next = vectors;
        int left = static_cast<int>(count);
        while (left > 0) {
            const ssize_t n = writev(record->fd, next, std::min(left, IOV_MAX));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                rc = n < 0 ? FileError(errno) : ERROR_WRITE_FAULT;
                break;
            }
            put += static_cast<ULONG>(n);
            // Past the pieces written whole, into the one cut short.
            for (auto done = static_cast<std::size_t>(n); done > 0 && left > 0;) {
                // For pieces of 10 and 20 bytes and a writev of 15, the first round uses up 10 and
                // moves on; the second advances 5 into the next piece and leaves 15 of it for the
                // following call.
                const std::size_t part = std::min(done, next->iov_len);
                next->iov_base = static_cast<char*>(next->iov_base) + part;
                next->iov_len -= part;
                done -= part;
                if (next->iov_len == 0) {
                    ++next;
                    --left;
                }
            }
            // Empty pieces are passed over here, since a writev left with nothing but those would
            // return 0 and be taken for a write fault.
            while (left > 0 && next->iov_len == 0) {
                ++next;
                --left;
            }
        }
    }
    if (bytesWritten) {
        *bytesWritten = put;
    }
    return rc;
}

// Copies inside the kernel from `offset` in one file to the current position of the other. The
// source's own position stays where it was, because copy_file_range advances `position` instead;
// the target's position moves on with the data.
APIRET PlatformCopyFromFile(HFILE to, HFILE from, std::uint64_t offset, ULONG length)
{
    const std::shared_ptr<FileRecord> out = FindFile(to);
    const std::shared_ptr<FileRecord> in = FindFile(from);
    if (out == nullptr || in == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    const ULONG allowed = WritableBytes(length);
    auto position = static_cast<off64_t>(offset);
    ULONG copied = 0;
    while (copied < allowed) {
        const ssize_t n = copy_file_range(in->fd, &position, out->fd, nullptr, allowed - copied, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 means the source ended before the allowed count was reached, which is
        // reported as an I/O error.
        if (n <= 0) {
            // Nothing was copied yet: the caller can still write the bytes.
            return copied == 0 && n < 0 ? ERROR_NOT_SUPPORTED : FileError(n < 0 ? errno : EIO);
        }
        copied += static_cast<ULONG>(n);
    }
    return allowed < length ? FileError(ENOSPC) : NO_ERROR;
}

APIRET DosClose(HFILE file)
{
    const std::shared_ptr<FileRecord> record = TakeFile(file);
    if (record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // A replacement closed without its commit is given up.
    if (!record->replacement.empty()) {
        unlink(record->replacement.c_str());
    }
    return NO_ERROR;
}

APIRET DosResetBuffer(HFILE file)
{
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // Pipes and terminals have nothing to flush.
    if (fsync(record->fd) != 0 && errno != EINVAL && errno != EROFS) {
        return ERROR_WRITE_FAULT;
    }
    return NO_ERROR;
}

APIRET DosSetFilePtr(HFILE file, LONG distance, ULONG method, ULONG* newPosition)
{
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        return ERROR_INVALID_PARAMETER;
    }
    const off_t at = lseek(record->fd, distance, whence);
    // A pipe cannot seek, so lseek fails and the caller gets ERROR_INVALID_PARAMETER, as for a
    // position before the start. Positions too large for a ULONG give the same error, since
    // *newPosition could not hold them.
    if (at < 0 || at > static_cast<off_t>(std::numeric_limits<ULONG>::max())) {
        return ERROR_INVALID_PARAMETER;
    }
    if (newPosition) {
        *newPosition = static_cast<ULONG>(at);
    }
    return NO_ERROR;
}

APIRET DosQueryFileInfo(HFILE file, ULONG infoLevel, FILESTATUS3* info, ULONG infoSize)
{
    if (infoLevel != FIL_STANDARD || info == nullptr || infoSize < sizeof(FILESTATUS3)) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (record == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    struct stat status {};
    if (fstat(record->fd, &status) != 0) {
        return FileError(errno);
    }
    // From the size, never from st_blocks: a file system that keeps small
    // files inline reports no blocks for a file that has bytes.
    constexpr std::uint64_t kLargest = std::numeric_limits<ULONG>::max();
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > kLargest) {
        return ERROR_FILE_TOO_LARGE;
    }
    info->cbFile = static_cast<ULONG>(size);
    // Rounds up to whole 4096-byte units: 0 stays 0, 1 becomes 4096 and 4097 becomes 8192. Near
    // the top of the range the rounding could pass the largest ULONG, so the result is capped
    // there.
    info->cbFileAlloc = static_cast<ULONG>(std::min((size + 4095) / 4096 * 4096, kLargest));
    info->attrFile = FILE_NORMAL;
    return NO_ERROR;
}

APIRET DosQueryHType(HFILE file, ULONG* type, ULONG* attribute)
{
    const std::shared_ptr<FileRecord> record = FindFile(file);
    if (record == nullptr || type == nullptr) {
        return record == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER;
    }
    struct stat status {};
    if (fstat(record->fd, &status) != 0) {
        return FileError(errno);
    }
    *type = TypeOf(status.st_mode);
    if (attribute != nullptr) {
        *attribute = 0;
    }
    return NO_ERROR;
}

// Looks at the name without opening it, so a FIFO cannot block the call and no read permission on
// the file itself is needed.
APIRET PlatformQueryPathType(PCSZ name, ULONG* type)
{
    std::string path;
    if (type == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!HostFileName(name, &path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return FileError(errno);
    }
    *type = TypeOf(status.st_mode);
    return NO_ERROR;
}

APIRET DosDelete(PCSZ name)
{
    std::string path;
    if (!HostFileName(name, &path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    // unlink removes the name only: descriptors already open on the file go on working.
    return unlink(path.c_str()) == 0 ? NO_ERROR : FileError(errno);
}

APIRET DosMove(PCSZ oldName, PCSZ newName)
{
    std::string from;
    std::string to;
    if (!HostFileName(oldName, &from) || !HostFileName(newName, &to)) {
        return ERROR_FILE_NOT_FOUND;
    }
    // rename puts the file in place of an existing target file in one step, so other programs find
    // either the old or the new one under that name. It cannot cross file systems; that error goes
    // through FileError.
    return rename(from.c_str(), to.c_str()) == 0 ? NO_ERROR : FileError(errno);
}
