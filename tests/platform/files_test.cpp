// The layer's file calls on a scratch directory: what DosOpen does with each
// action, names in CP932, close-on-exec, reads and writes (also on a full
// disk), file sizes, the whole-file read, and the atomic replacement.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/testing/test_hooks_files.h"

namespace {

// Runs the layer's file calls in a fresh directory for each test and checks the results mostly
// with plain POSIX and stream calls, independently of the layer. A typical test builds a name with
// Path, puts bytes there with Write, works through a handle, and then inspects the disk with Read,
// Exists, ModeOf or Names. An ordinary handle ends with DosClose, a replacement with its commit or
// discard. TearDown also resets the write limit, which is state outside the fixture.
class FilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, and dir_
        // is copied from it afterwards.
        char pattern[] = "/tmp/tqe-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // TearDown runs after a failed test too, so a write limit cannot leak into the next one.
        testhooks::FailFileWritesAfter(-1);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    // Joins bytes without converting them: callers pass CP932 names for the layer's calls and
    // UTF-8 names for the host's.
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static void Write(const std::string& path, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes can be read by
        // whatever call follows.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, just like an empty file. Where the
    // difference matters, ask Exists first.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    static mode_t ModeOf(const std::string& path)
    {
        // Zeroed so that a failed stat gives mode 0 instead of stack contents. The mask below
        // drops the file type and keeps the permission bits.
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }
    // The names come in directory order, unsorted, so the callers compare a count, a single name
    // or emptiness.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        DIR* dir = opendir(dir_.c_str());
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
        return names;
    }
    static HFILE OpenForReading(const std::string& path)
    {
        HFILE file = NULLHANDLE;
        ULONG action = 0;
        // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one. After a failure the caller goes on with whatever handle is in
        // `file`.
        EXPECT_EQ(DosOpen(path.c_str(), &file, &action, 0, FILE_NORMAL,
                          OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                          OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr),
                  NO_ERROR);
        return file;
    }

    std::string dir_;
};

// One row of the open table. `action` is compared only when the open succeeds, so the 0 in
// refusing rows is a filler; the sharing flag is added to `mode` at the call.
struct OpenCase {
    const char* what;
    bool exists;
    ULONG flags;
    ULONG mode;
    bool opens;
    ULONG action;
    const char* contentsAfter;  // null: no file afterwards
};

TEST_F(FilesTest, OpenActionsOnExistingAndMissingFiles)
{
    constexpr ULONG open = OPEN_ACTION_OPEN_IF_EXISTS;
    constexpr ULONG replace = OPEN_ACTION_REPLACE_IF_EXISTS;
    constexpr ULONG failExisting = OPEN_ACTION_FAIL_IF_EXISTS;
    constexpr ULONG create = OPEN_ACTION_CREATE_IF_NEW;
    constexpr ULONG failNew = OPEN_ACTION_FAIL_IF_NEW;
    // Each row joins one action for an existing file with one for a missing file, and `exists`
    // decides which of them applies. For example, replace | create reports FILE_TRUNCATED when
    // "old" is there and FILE_CREATED when it is not, and leaves an empty file both times.
    const OpenCase cases[] = {
        {"open existing", true, open | failNew, OPEN_ACCESS_READONLY, true, FILE_EXISTED, "old"},
        {"open missing", false, open | failNew, OPEN_ACCESS_READONLY, false, 0, nullptr},
        {"open or create, missing", false, open | create, OPEN_ACCESS_READWRITE, true, FILE_CREATED, ""},
        {"open or create, existing", true, open | create, OPEN_ACCESS_READWRITE, true, FILE_EXISTED, "old"},
        {"replace existing", true, replace | create, OPEN_ACCESS_WRITEONLY, true, FILE_TRUNCATED, ""},
        {"replace missing", false, replace | create, OPEN_ACCESS_WRITEONLY, true, FILE_CREATED, ""},
        {"create only, existing", true, failExisting | create, OPEN_ACCESS_WRITEONLY, false, 0, "old"},
        {"create only, missing", false, failExisting | create, OPEN_ACCESS_WRITEONLY, true, FILE_CREATED, ""},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("f");
        // All rows share one name, so the file left by the previous row has to go first. It may
        // not exist, and the result is ignored.
        unlink(path.c_str());
        if (c.exists) {
            Write(path, "old");
        }
        HFILE file = NULLHANDLE;
        ULONG action = 0;
        const APIRET rc = DosOpen(path.c_str(), &file, &action, 0, FILE_NORMAL, c.flags,
                                  c.mode | OPEN_SHARE_DENYNONE, nullptr);
        // Only success or failure is compared, since the rows do not fix an error code; the code
        // is printed on a mismatch.
        EXPECT_EQ(rc == NO_ERROR, c.opens) << rc;
        if (rc == NO_ERROR) {
            EXPECT_EQ(action, c.action);
            EXPECT_EQ(DosClose(file), NO_ERROR);
        }
        // Checked after refusals too: opening a missing file must not create it, and a refused
        // create must leave "old" untouched.
        ASSERT_EQ(Exists(path), c.contentsAfter != nullptr);
        if (c.contentsAfter != nullptr) {
            EXPECT_EQ(Read(path), c.contentsAfter);
        }
    }
}

TEST_F(FilesTest, HandlesAreClosedOnExec)
{
    const std::string path = Path("f");
    Write(path, "x");
    const HFILE file = OpenForReading(path);
    char resolved[PATH_MAX];
    // The links under /proc/self/fd show resolved paths, so the name must be resolved as well or a
    // symbolic link in it would prevent a match.
    ASSERT_NE(realpath(path.c_str(), resolved), nullptr);
    int found = 0;
    // The descriptor is looked up by its path, so the test does not rely on any relation between
    // an HFILE and a descriptor number.
    for (int fd = 0; fd < 1024; ++fd) {
        char link[PATH_MAX] = {};
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        // readlink adds no terminator; the zeroed buffer and the byte held back supply one.
        if (readlink(proc.c_str(), link, sizeof link - 1) > 0 && std::string(link) == resolved) {
            ++found;
            EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
        }
    }
    // Zero would mean that the flag was never tested, and two that the layer holds a second
    // descriptor.
    EXPECT_EQ(found, 1);
    DosClose(file);
}

TEST_F(FilesTest, NamesAreCp932AndANameWithoutAnExactHostFormIsNotFound)
{
    // "表.txt": its second byte is 0x5C, an ordinary name byte.
    const std::string cp932Name = Path("\x95\x5C.txt");
    // Created under its UTF-8 name, so opening the CP932 name can succeed only if the layer
    // converts it.
    Write(Path("表.txt"), "hyou");
    const HFILE file = OpenForReading(cp932Name);
    char bytes[8] = {};
    ULONG got = 0;
    EXPECT_EQ(DosRead(file, bytes, sizeof bytes, &got), NO_ERROR);
    // Eight bytes were asked for and the file has four: a short read is a success, and only `got`
    // tells how much of the buffer counts.
    EXPECT_EQ(std::string(bytes, got), "hyou");
    DosClose(file);

    HFILE other = NULLHANDLE;
    ULONG action = 0;
    // 0xA0 has no character in the converter's table.
    EXPECT_EQ(DosOpen(Path("\xA0.txt").c_str(), &other, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                      OPEN_ACCESS_READWRITE, nullptr),
              ERROR_FILE_NOT_FOUND);
    // The refused open allowed creation, so this count shows that it made no file under some
    // substitute name.
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(FilesTest, ADirectoryIsNotAFile)
{
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    // POSIX open accepts a directory for reading, so a read-only request is the case in which the
    // layer has to refuse by itself.
    EXPECT_NE(DosOpen(dir_.c_str(), &file, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, OPEN_ACCESS_READONLY,
                      nullptr),
              NO_ERROR);
}

TEST_F(FilesTest, AFullDiskStopsAWriteAndReportsWhatWasWritten)
{
    const std::string path = Path("f");
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    ASSERT_EQ(DosOpen(path.c_str(), &file, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                      OPEN_ACCESS_WRITEONLY, nullptr),
              NO_ERROR);
    ULONG written = 0;
    EXPECT_EQ(DosWrite(file, "abc", 3, &written), NO_ERROR);
    EXPECT_EQ(written, 3u);
    // The limit counts from this call, not from the start of the file: "abc" is already written,
    // and of the next ten bytes four get through. With the allowance used up, the write after that
    // must set `written` to 0 instead of leaving the 4.
    testhooks::FailFileWritesAfter(4);
    EXPECT_EQ(DosWrite(file, "0123456789", 10, &written), ERROR_DISK_FULL);
    EXPECT_EQ(written, 4u);
    EXPECT_NE(DosWrite(file, "z", 1, &written), NO_ERROR);
    EXPECT_EQ(written, 0u);
    DosClose(file);
    // The part written before the failure stays in the file: 3 + 4 = 7 bytes.
    EXPECT_EQ(Read(path), "abc0123");
}

TEST_F(FilesTest, SizeAndRoomComeFromTheByteCount)
{
    const struct {
        std::size_t size;
        // The allocation is the size rounded up to a multiple of 4096: 1 gives 4096, 4097 gives
        // 8192, and an empty file takes nothing.
        ULONG allocated;
    } cases[] = {{0, 0}, {1, 4096}, {4096, 4096}, {4097, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = Path("f" + std::to_string(c.size));
        Write(path, std::string(c.size, 'x'));
        const HFILE file = OpenForReading(path);
        FILESTATUS3 info;
        ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &info, sizeof info), NO_ERROR);
        EXPECT_EQ(info.cbFile, c.size);
        EXPECT_EQ(info.cbFileAlloc, c.allocated);
        DosClose(file);
    }
}

TEST_F(FilesTest, ClosedOrUnknownHandlesAreRefused)
{
    const std::string path = Path("f");
    Write(path, "x");
    const HFILE file = OpenForReading(path);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    char byte = 0;
    ULONG got = 0;
    // No file is opened after the close, so the old value cannot have been handed out again and
    // must be refused by both calls.
    EXPECT_EQ(DosRead(file, &byte, 1, &got), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosClose(file), ERROR_INVALID_HANDLE);
}

TEST_F(FilesTest, WholeFileReadFillsEverySliceInOrder)
{
    // Large enough for several reader threads; every 4 bytes differ.
    std::string bytes(40u << 20, '\0');
    // Each group of four bytes holds its own offset, so a slice read to the wrong place shows up
    // in the comparison.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto n = static_cast<std::uint32_t>(i);
        std::memcpy(&bytes[i], &n, 4);
    }
    const std::string path = Path("big");
    Write(path, bytes);
    const HFILE file = OpenForReading(path);
    // A buffer larger than the file: the read ends where the file does.
    std::vector<char> buffer(bytes.size() + 1000, '\x7F');
    ULONG got = 0;
    ASSERT_EQ(PlatformReadWholeFile(file, buffer.data(), static_cast<ULONG>(buffer.size()), &got),
              NO_ERROR);
    EXPECT_EQ(got, bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), buffer.begin()));
    // The first byte past the file's end keeps its fill value, so the reader did not write there.
    EXPECT_EQ(buffer[bytes.size()], '\x7F');
    DosClose(file);
}

TEST_F(FilesTest, ReplacementKeepsTheOldFileUntilTheCommitAndItsPermissions)
{
    const std::string path = Path("text.c");
    Write(path, "old contents");
    // Under the common umask 022 a new file would get 0644, so finding 0640 after the commit shows
    // that the mode came from the old file.
    chmod(path.c_str(), 0640);
    HFILE file = NULLHANDLE;
    ASSERT_EQ(PlatformCreateReplacement(path.c_str(), &file), NO_ERROR);
    ULONG written = 0;
    ASSERT_EQ(DosWrite(file, "new", 3, &written), NO_ERROR);
    // The write has already succeeded here, so the new bytes must be held somewhere other than
    // under the final name.
    EXPECT_EQ(Read(path), "old contents") << "nothing changes before the commit";
    ASSERT_EQ(PlatformCommitReplacement(file), NO_ERROR);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"text.c"}) << "no replacement left behind";
}

TEST_F(FilesTest, AGivenUpOrFailedReplacementLeavesTheOldFileAndNoTrace)
{
    const std::string path = Path("text.c");
    Write(path, "old contents");
    HFILE file = NULLHANDLE;

    ASSERT_EQ(PlatformCreateReplacement(path.c_str(), &file), NO_ERROR);
    ULONG written = 0;
    DosWrite(file, "half", 4, &written);
    EXPECT_EQ(PlatformDiscardReplacement(file), NO_ERROR);
    EXPECT_EQ(Read(path), "old contents");

    // A commit whose rename cannot happen (the name became a directory).
    const std::string fresh = Path("fresh");
    ASSERT_EQ(PlatformCreateReplacement(fresh.c_str(), &file), NO_ERROR);
    DosWrite(file, "x", 1, &written);
    // rename cannot put a regular file over a directory, which makes the commit fail at its last
    // step.
    ASSERT_EQ(mkdir(fresh.c_str(), 0700), 0);
    EXPECT_NE(PlatformCommitReplacement(file), NO_ERROR);
    // Removes the obstacle so that the listing can show only leftovers of the replacement. The
    // test does not discard after the failed commit, so the commit itself must have cleaned up.
    rmdir(fresh.c_str());
    EXPECT_EQ(Names(), std::vector<std::string>{"text.c"});
}

TEST_F(FilesTest, ReplacementOfANewNameCreatesItAndALinkKeepsPointingAtItsFile)
{
    const std::string fresh = Path("fresh");
    HFILE file = NULLHANDLE;
    ASSERT_EQ(PlatformCreateReplacement(fresh.c_str(), &file), NO_ERROR);
    // Committed without a write: the result is an empty file, not a missing one.
    ASSERT_EQ(PlatformCommitReplacement(file), NO_ERROR);
    EXPECT_EQ(Read(fresh), "");
    // umask can be read only by setting it, so it is put back at once. With 022 the expected mode
    // is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(fresh), 0666u & ~mask);

    const std::string target = Path("target");
    const std::string link = Path("link");
    Write(target, "old");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(PlatformCreateReplacement(link.c_str(), &file), NO_ERROR);
    ULONG written = 0;
    DosWrite(file, "new", 3, &written);
    ASSERT_EQ(PlatformCommitReplacement(file), NO_ERROR);
    struct stat status {};
    // lstat looks at the link itself. Renaming over the link's own name would have turned it into
    // a regular file and left the target with "old".
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(Read(target), "new");
}

TEST_F(FilesTest, MoveReplacesAndDeleteRemoves)
{
    Write(Path("a"), "A");
    Write(Path("b"), "B");
    // The target already exists and is overwritten; the directory then holds only "b", which the
    // delete removes.
    EXPECT_EQ(DosMove(Path("a").c_str(), Path("b").c_str()), NO_ERROR);
    EXPECT_EQ(Read(Path("b")), "A");
    EXPECT_EQ(DosDelete(Path("b").c_str()), NO_ERROR);
    EXPECT_EQ(DosDelete(Path("b").c_str()), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(Names().empty());
}

}  // namespace
