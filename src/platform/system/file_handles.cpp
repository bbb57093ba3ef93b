/*
 * Keeps the table from handle numbers to shared descriptor records and turns errno values into the
 * layer's error codes. A record enters through RegisterFile, is borrowed through FindFile and
 * leaves through TakeFile. One mutex guards the map alone, so file work on a found record runs
 * outside the lock. The record's destructor closes the descriptor once the last shared pointer is
 * gone.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/system/file_handles_internal.h"
#include "platform/files.h"

namespace {

constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr HFILE kFirstOwnHandle = 3;

bool IsRegular(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

struct FileTable {
    std::mutex mutex;
    std::map<HFILE, std::shared_ptr<FileRecord>> records;
    HFILE next = kFirstOwnHandle;

    FileTable()
    {
        // Handles 0 to 2 equal their descriptor numbers, and their records own them: taking one
        // out and dropping it closes the real standard descriptor.
        for (int fd = 0; fd < static_cast<int>(kFirstOwnHandle); ++fd) {
            records[static_cast<HFILE>(fd)] = std::make_shared<FileRecord>(fd, IsRegular(fd));
        }
    }
};

FileTable& Table()
{
    static FileTable& table = *new FileTable;  // threads may still use it at exit
    return table;
}

}  // namespace

FileRecord::~FileRecord()
{
    // The commit code sets fd to -1 when it closes the descriptor itself, so it is not closed
    // twice.
    if (fd >= 0) {
        close(fd);
    }
}

HFILE RegisterFile(std::shared_ptr<FileRecord> record)
{
    FileTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Handles are not reused soon, so a stale handle does not name a newer file.
    while (table.next < kFirstOwnHandle || table.records.count(table.next) != 0) {
        // Passes over 0 to 2, should the counter wrap round, and numbers still in the table.
        ++table.next;
    }
    const HFILE handle = table.next++;
    table.records[handle] = std::move(record);
    return handle;
}

std::shared_ptr<FileRecord> FindFile(HFILE file)
{
    FileTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.records.find(file);
    return found == table.records.end() ? nullptr : found->second;
}

std::shared_ptr<FileRecord> TakeFile(HFILE file)
{
    FileTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.records.find(file);
    if (found == table.records.end()) {
        return nullptr;
    }
    // The table's own reference moves to the caller, so the erase closes nothing while the lock is
    // held.
    std::shared_ptr<FileRecord> record = std::move(found->second);
    table.records.erase(found);
    return record;
}

namespace {
thread_local int t_lastError = 0;
}  // namespace

int LastFileErrno() { return t_lastError; }

APIRET FileError(int error)
{
    // Kept before the mapping, which loses detail: EROFS and EISDIR both become
    // ERROR_ACCESS_DENIED. A later success does not reset it.
    t_lastError = error;
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_OPEN_FAILED;
    }
}

bool HostFileName(PCSZ name, std::string* host)
{
    return name != nullptr && *name != '\0' && cp932::ToUtf8Exact(name, host);
}
