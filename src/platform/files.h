// File calls of the layer: open, read, write, close, size, flush, seek,
// delete and rename, plus the layer's own whole-file read and atomic
// replacement.  Names are CP932 bytes; a name without an exact host form
// cannot be opened.  Share modes are accepted and ignored (the host has no
// mandatory locking).
#pragma once

#include <string>

#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/types.h"

inline constexpr APIRET ERROR_OPEN_FAILED = 110;
inline constexpr APIRET ERROR_FILE_EXISTS = 80;
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;
inline constexpr APIRET ERROR_DISK_FULL = 112;
inline constexpr APIRET ERROR_WRITE_FAULT = 29;
inline constexpr APIRET ERROR_READ_FAULT = 30;
// The file is larger than a ULONG can count.
inline constexpr APIRET ERROR_FILE_TOO_LARGE = 223;
inline constexpr APIRET ERROR_NOT_SUPPORTED = 50;

// DosOpen actions on an existing file (low nibble) and on a missing one.
inline constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
inline constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
inline constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
inline constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
inline constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;

// DosOpen modes.
inline constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
inline constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
inline constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
inline constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
inline constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
inline constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
inline constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
inline constexpr ULONG OPEN_FLAGS_DASD = 0x8000;  // drives: the host has none

// What DosOpen did.
inline constexpr ULONG FILE_EXISTED = 1;
inline constexpr ULONG FILE_CREATED = 2;
inline constexpr ULONG FILE_TRUNCATED = 3;

inline constexpr ULONG FILE_NORMAL = 0x0000;

// The file was opened, or created with mode 0666 less the umask.  `action`
// tells which.  Every handle is closed on exec.  The open itself never
// waits: a FIFO without a writer or a device that would block opens at once
// (DosQueryHType then tells what it is).
APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG initialSize, ULONG attribute,
               ULONG openFlags, ULONG openMode, void* extendedAttributes);
// Regular files: reads until `length` bytes or the end (0 bytes = end).
// Other handles: what one read returns.  *bytesRead is what was moved, also
// on an error.
APIRET DosRead(HFILE file, void* buffer, ULONG length, ULONG* bytesRead);
// Writes all `length` bytes, going on after short writes; *bytesWritten is
// what reached the file, also on an error.
APIRET DosWrite(HFILE file, const void* buffer, ULONG length, ULONG* bytesWritten);
// Writes the pieces one after the other with as few system calls as may
// be (at most PLATFORM_MOST_PIECES at a time); *bytesWritten as DosWrite.
struct PlatformPiece {
    const void* bytes;
    ULONG length;
};
inline constexpr ULONG PLATFORM_MOST_PIECES = 1024;
APIRET PlatformWritePieces(HFILE file, const PlatformPiece* pieces, ULONG count, ULONG* bytesWritten);
// Appends `length` bytes of the file `from`, starting at `offset`, to
// `to` inside the system, without passing them through the program.
// ERROR_NOT_SUPPORTED, with nothing written, where the system cannot: the
// caller then writes the bytes itself.
APIRET PlatformCopyFromFile(HFILE to, HFILE from, std::uint64_t offset, ULONG length);
APIRET DosClose(HFILE file);
// Flushes the file's data to the disk.
APIRET DosResetBuffer(HFILE file);

inline constexpr ULONG FILE_BEGIN = 0;
inline constexpr ULONG FILE_CURRENT = 1;
inline constexpr ULONG FILE_END = 2;
APIRET DosSetFilePtr(HFILE file, LONG distance, ULONG method, ULONG* newPosition);

inline constexpr ULONG FIL_STANDARD = 1;
struct FILESTATUS3 {
    ULONG cbFile = 0;       // size in bytes
    ULONG cbFileAlloc = 0;  // size rounded up to 4096: 0 only for an empty file
    ULONG attrFile = FILE_NORMAL;
};
// A file larger than 32 bits can count cannot be described:
// ERROR_FILE_TOO_LARGE.  Some files the system makes up as they are read
// (under /proc) report the size 0 and still have bytes.
APIRET DosQueryFileInfo(HFILE file, ULONG infoLevel, FILESTATUS3* info, ULONG infoSize);

// What a handle, or a name, stands for.  The names-only kinds cannot be
// opened as files.
inline constexpr ULONG HANDTYPE_FILE = 0x0000;
inline constexpr ULONG HANDTYPE_DEVICE = 0x0001;
inline constexpr ULONG HANDTYPE_PIPE = 0x0002;
inline constexpr ULONG HANDTYPE_DIRECTORY = 0x0010;  // names only
inline constexpr ULONG HANDTYPE_SOCKET = 0x0020;     // names only
// `attribute` may be null; it receives 0.
APIRET DosQueryHType(HFILE file, ULONG* type, ULONG* attribute);
// The kind of what `name` names (a symbolic link is followed), without
// opening it; ERROR_FILE_NOT_FOUND when nothing has the name.
APIRET PlatformQueryPathType(PCSZ name, ULONG* type);

APIRET DosDelete(PCSZ name);
// Renames; an existing file of the new name is replaced.
APIRET DosMove(PCSZ oldName, PCSZ newName);

// Reads a regular file from its start into `buffer` (`length` bytes at
// most), with several threads for large files, so that the first touch of
// fresh pages is shared out.  *bytesRead is the part read without a gap; a
// file that shrinks meanwhile gives what was still there.
APIRET PlatformReadWholeFile(HFILE file, void* buffer, ULONG length, ULONG* bytesRead);

// Atomic replacement: a new file beside `name` (same directory, the old
// file's permissions, or 0666 less the umask for a new name) receives the
// whole text; committing flushes it, renames it over `name` and flushes the
// directory, so `name` holds the old contents or the new ones, never a part.
// A symbolic link is followed: the file it names is replaced.  An existing
// file that may not be written is refused, as writing it in place would be.
// The new file is named "NAME.tqe-save-PID-N" (PID the writing process), so
// that one left by an editor that was killed says what it is; such files of
// processes that no longer run, owned by the user, are removed from the
// directory as the next replacement there begins.
APIRET PlatformCreateReplacement(PCSZ name, HFILE* file);
// Ends the replacement and closes the handle, also on failure, which leaves
// `name` untouched and removes the new file.  For a write in place: cuts
// the file where the writing ended and flushes it.
APIRET PlatformCommitReplacement(HFILE file);
// Gives the replacement up: closes and removes the new file.  A write in
// place keeps what it wrote.
APIRET PlatformDiscardReplacement(HFILE file);

// How a new text can take the place of `name`.  InPlace where a rename
// cannot be used or would do harm: the file may be written but its
// directory may not (no new file can be made beside it), or the file has
// other hard links that a rename would split from it.
enum class ReplacementWay { Rename, InPlace };
ReplacementWay PlatformReplacementWay(PCSZ name);
// Opens the existing file `name` to be written over from its start, for a
// replacement that cannot rename; PlatformCommitReplacement ends it.
APIRET PlatformCreateInPlaceWrite(PCSZ name, HFILE* file);

// Which file a name stands for and which version of it, so that a save can
// tell whether another program replaced or changed it meanwhile.  A symbolic
// link is followed.  A missing file gives NO_ERROR with `exists` false.
struct PlatformFileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::uint32_t links = 0;    // the file's names (hard links)
};
APIRET PlatformQueryFileStamp(PCSZ name, PlatformFileStamp* stamp);
// The same for the file an open handle reads.
APIRET PlatformQueryOpenFileStamp(HFILE file, PlatformFileStamp* stamp);

// The system's reason for this thread's last failed file call, in CP932
// ("Permission denied", or the user's language); empty when none failed.
std::string PlatformLastFileErrorText();

// Whether this process may create and rename files in `directory`, as the
// file system decides for its effective ids (a read-only mount says no, and
// so does a folder the user does not own).
BOOL PlatformMayWriteDirectory(PCSZ directory);
// Creates `directory` with its missing parents, each new one private to the
// user (mode 0700); an existing directory is left as it is.
APIRET PlatformCreatePrivateDirectory(PCSZ directory);

// The canonical form of a file name: absolute, with '.', '..' and symbolic
// links resolved, in CP932.  Two names are the same file when their
// canonical forms are equal byte for byte (no case folding).  Empty when the
// file does not exist or its canonical name has no exact CP932 form.
std::string PlatformCanonicalPath(PCSZ name);

// Whether `name` is a normal file that the user owns and that neither the
// group nor others may write: a settings file found where the user merely
// stands is read only then.
BOOL PlatformFileIsPrivate(PCSZ name);
