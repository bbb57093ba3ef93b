// Running copies between real processes: this test process is one copy
// (a window of its own with a switch entry), tqe_copy_peer runs the real
// editor as the others, all in a private runtime directory.  Checked: the
// switch list (own entries first, the others' through proxy windows, oldest
// copy first), the path query answered in a shared object of the asking
// process, the posted move reaching the other copy's edit window, refusal of
// every other message, malformed frames, peers of another user, two copies
// asking each other, stale sockets and unsafe runtime directories.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "platform/shared_memory.h"
#include "platform/switch_list.h"
#include "platform/testing/test_hooks_copies.h"
#include "platform/win.h"
#include "copy_helpers.h"
#include "peer_copy.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// These three numbers must match the editor's own messages. The other copy prints them in
// hexadecimal, so a move shows up in its output as "edit 1069".
constexpr ULONG kQueryFilePath = 0x1067;
constexpr ULONG kQuerySave = 0x1066;
constexpr ULONG kGoToPosition = 0x1069;
// A proxy window is recognised by its top two bits being 01; the list test masks with 0xC0000000
// to compare both.
constexpr HWND kProxyTag = 0x40000000;
constexpr uid_t kNobody = 65534;
constexpr char kOwnPath[] = "/own/copy/file.txt";
// "Tessera - " and a file name, as the other copy's title reads.
constexpr char kPeerFile[] = "notes.txt";

// ---------------------------------------------------------------------------
// The wire format, written here from its description rather than with the
// layer's own encoder, so that both sides are held to the same layout.

void Put(std::string* out, std::uint64_t value, int bytes)
{
    // Lowest byte first, whatever the machine's own order: 0x1067 in 4 bytes becomes 67 10 00 00.
    for (int i = 0; i < bytes; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A header of 12 bytes comes before the body: the magic at 0, the type at 4, two zero bytes at 6
// and the request number at 8. It holds no length, since a SOCK_SEQPACKET socket keeps the bounds
// of each frame.
std::string RawFrame(std::uint16_t type, std::uint32_t seq, const std::string& body)
{
    std::string frame = "TQP1";
    Put(&frame, type, 2);
    Put(&frame, 0, 2);
    Put(&frame, seq, 4);
    return frame + body;
}

// The body is 24 bytes, which makes a whole request 36. Counted from the start of the frame, the
// window is at 12, the message at 16 and the parameters at 20 and 28.
std::string MessageBody(HWND hwnd, ULONG msg, std::uint64_t mp1, std::uint64_t mp2)
{
    std::string body;
    Put(&body, hwnd, 4);
    Put(&body, msg, 4);
    Put(&body, mp1, 8);
    Put(&body, mp2, 8);
    return body;
}

// Reverses Put. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over
// the higher ones. Nothing here checks the length, so callers compare the size of the frame first.
std::uint64_t Get(const std::string& in, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return value;
}

// Type 2, the answer to a list request, has no name here; ListReply writes it as a number.
constexpr std::uint16_t kSwitchListRequest = 1;
constexpr std::uint16_t kSendRequest = 3;
constexpr std::uint16_t kSendReply = 4;
constexpr std::uint16_t kPost = 5;

sockaddr_un AddressOf(const fs::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and one byte is left out of the copy, so the path stays
    // terminated; a path too long for the field would be cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Returns a connected descriptor the caller must close, or -1. It goes past the platform layer, so
// a test can send frames the layer itself would never build.
int RawConnect(const fs::path& socketPath)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(socketPath);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The reply on a raw connection, or nothing when the other side closed it
// without one (or said nothing within the limit).
std::optional<std::string> RawReply(int fd, std::chrono::milliseconds limit = 3000ms)
{
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(limit.count())) <= 0) {
        return std::nullopt;
    }
    // One recv takes one whole frame, and whatever does not fit the buffer is lost. A result of 0
    // means the other side has closed.
    std::string bytes(70000, '\0');
    const ssize_t received = recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
    if (received <= 0) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(received));
    return bytes;
}

// Whether the other side closed the connection without a word.
bool ClosedUnanswered(int fd)
{
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 3000) <= 0) {
        return false;  // still open: not refused
    }
    char byte = 0;
    // End of connection and a receive error both count as closed, while a single byte of answer
    // makes this false.
    return recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// ---------------------------------------------------------------------------
// Another running copy in its own process.

// ---------------------------------------------------------------------------
// This process's own copy: a window that answers the path query the way the
// editor does, with a giveable object it gives away.

void* lastGiven = nullptr;

// Each query allocates a new giveable object and returns its address, so ownership passes to
// whoever asked. sizeof counts the terminator of the path, which is therefore copied too. Other
// messages go to the default procedure.
MRESULT OwnCopyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == kQueryFilePath) {
        void* block = nullptr;
        DosAllocSharedMem(&block, nullptr, sizeof kOwnPath,
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE);
        std::memcpy(block, kOwnPath, sizeof kOwnPath);
        // Remembered so that a test can check later that the object was freed once its content had
        // gone to the other copy.
        lastGiven = block;
        return MRFROMP(block);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Fills a switch entry as a visible, jumpable window of this process. The title is cut to the
// field with its terminator kept, because the record starts zeroed.
SWCNTRL EntryRecord(HWND hwnd, const std::string& title)
{
    SWCNTRL record{};
    record.hwnd = hwnd;
    record.idProcess = static_cast<PID>(getpid());
    record.uchVisibility = SWL_VISIBLE;
    record.fbJump = SWL_JUMPABLE;
    std::strncpy(record.szSwtitle, title.c_str(), sizeof record.szSwtitle - 1);
    return record;
}

// Makes this process a running copy with its own queue, window and switch entry, in a private
// runtime directory that further copies started by StartPeer share. Tests may destroy or replace
// the queue and the entry, provided the handles kept here are ones TearDown can still be called
// with.
class RunningCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char base[] = "/tmp/tqe-copies-XXXXXX";
        ASSERT_NE(mkdtemp(base), nullptr);
        root_ = base;
        // Named but not created: the layer makes this directory itself, and a later test checks
        // the mode it gives it.
        runtime_ = root_ / "run";
        work_ = root_ / "work";
        fs::create_directory(work_);
        std::ofstream(work_ / kPeerFile) << "zero\r\none\r\ntwo\r\nthree\r\n";
        // Must come before the queue is created, because that is when this copy's socket is opened
        // in the runtime directory.
        testhooks::UseRuntimeDirectory(runtime_.string());
        hab_ = WinInitialize(0);
        ASSERT_NE(hab_, NULLHANDLE);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        ASSERT_NE(hmq_, NULLHANDLE);
        ASSERT_TRUE(WinRegisterClass(hab_, "OwnCopy", OwnCopyProc, 0, 0));
        own_ = WinCreateWindow(HWND_DESKTOP, "OwnCopy", "", 0, 0, 0, 10, 10, HWND_DESKTOP, HWND_TOP,
                               1, nullptr, nullptr);
        const SWCNTRL record = EntryRecord(own_, "Tessera - own");
        ownEntry_ = WinAddSwitchEntry(&record);
        ASSERT_NE(ownEntry_, NULLHANDLE);
    }

    void TearDown() override
    {
        // The other copies go first, while the directory they work in and this process's queue
        // still exist.
        peers_.clear();
        // The results of these calls are not checked, since a test may already have removed the
        // entry or ended the queue.
        WinRemoveSwitchEntry(ownEntry_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
        testhooks::UseRuntimeDirectory("");
        std::error_code ignored;
        // A test may have changed the directory's mode, and deleting its content needs the owner's
        // full access. Errors go to a variable, so that clean-up throws nothing.
        fs::permissions(runtime_, fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    PeerCopy& StartPeer(bool askBack = false)
    {
        // The vector holds pointers, so the references returned earlier stay valid when another
        // copy is added and the vector grows.
        peers_.push_back(std::make_unique<PeerCopy>(runtime_, work_, kPeerFile, askBack));
        EXPECT_TRUE(peers_.back()->Ready()) << "the other copy did not start";
        return *peers_.back();
    }

    std::vector<SWENTRY> SwitchList() { return SwitchListSnapshot(hab_); }

    // Finds the other copy's window in a fresh switch list by process id. NULLHANDLE means the
    // copy is not listed.
    HWND ProxyOf(const PeerCopy& peer)
    {
        for (const SWENTRY& entry : SwitchList()) {
            if (entry.swctl.idProcess == static_cast<PID>(peer.Pid())) {
                return entry.swctl.hwnd;
            }
        }
        return NULLHANDLE;
    }

    fs::path SocketOf(pid_t pid) const { return runtime_ / (std::to_string(pid) + ".sock"); }

    // The directory is resolved first, so the comparison also holds where the temporary directory
    // is reached through a link.
    std::string PeerPath() const { return (fs::canonical(work_) / kPeerFile).string(); }

    fs::path root_;
    fs::path runtime_;
    fs::path work_;
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND own_ = NULLHANDLE;
    HSWITCH ownEntry_ = NULLHANDLE;
    std::vector<std::unique_ptr<PeerCopy>> peers_;
};

std::string Title(const SWENTRY& entry) { return entry.swctl.szSwtitle; }

// ---------------------------------------------------------------------------

TEST_F(RunningCopies, ListShowsOwnEntriesFirstThenTheOthersOldestFirst)
{
    const PeerCopy& older = StartPeer();
    const PeerCopy& newer = StartPeer();
    ASSERT_TRUE(older.Ready() && newer.Ready());
    const std::string peerTitle = std::string("Tessera - ") + kPeerFile;

    const std::vector<SWENTRY> list = SwitchList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].hswitch, ownEntry_);
    EXPECT_EQ(list[0].swctl.hwnd, own_) << "own entries keep their own windows";
    EXPECT_EQ(list[0].swctl.idProcess, static_cast<PID>(getpid()));
    EXPECT_EQ(Title(list[0]), "Tessera - own");
    // The copies were started one after the other, so the order of their start is the order
    // expected in the list.
    const pid_t expectedOrder[] = {older.Pid(), newer.Pid()};
    for (int i = 1; i <= 2; ++i) {
        const SWCNTRL& other = list[i].swctl;
        EXPECT_EQ(other.idProcess, static_cast<PID>(expectedOrder[i - 1])) << "entry " << i;
        EXPECT_EQ(other.hwnd & 0xC0000000, kProxyTag) << "entry " << i;
        EXPECT_EQ(other.uchVisibility, SWL_VISIBLE);
        EXPECT_EQ(other.fbJump, SWL_JUMPABLE);
        EXPECT_EQ(Title(list[i]), peerTitle);
    }
    EXPECT_NE(list[1].swctl.hwnd, list[2].swctl.hwnd);
    // A second query must give the same handle for the same window, otherwise a handle kept from
    // an earlier list would be useless.
    EXPECT_EQ(SwitchList()[1].swctl.hwnd, list[1].swctl.hwnd) << "a proxy stays the same";

    // A block with room for one entry gets the first one only.
    SWBLOCK small{};
    // SWBLOCK has space for a single entry. The return value is the 1 entry copied, not the 3 that
    // exist.
    EXPECT_EQ(WinQuerySwitchList(hab_, &small, sizeof small), 1u);
    EXPECT_EQ(small.cswentry, 1u);
    EXPECT_EQ(small.aswentry[0].swctl.hwnd, own_);

    // Changed and removed entries are what the others see.
    SWCNTRL renamed = EntryRecord(own_, "Tessera - renamed");
    EXPECT_EQ(WinChangeSwitchEntry(ownEntry_, &renamed), 0u);
    EXPECT_EQ(Title(SwitchList()[0]), "Tessera - renamed");
    EXPECT_EQ(WinRemoveSwitchEntry(ownEntry_), 0u);
    // The entry is gone, so removing it again must report an error; the two left in the list
    // belong to the other copies.
    EXPECT_NE(WinRemoveSwitchEntry(ownEntry_), 0u);
    EXPECT_EQ(SwitchList().size(), 2u);
}

TEST_F(RunningCopies, PathQueryAnswersInASharedObjectOfTheAskingProcess)
{
    const PeerCopy& peer = StartPeer();
    const HWND proxy = ProxyOf(peer);
    ASSERT_NE(proxy, NULLHANDLE);

    // An address in the other process would mean nothing here, so the result must point to an
    // object of this process. The asking side owns it and frees it below.
    auto* block = reinterpret_cast<char*>(WinSendMsg(proxy, kQueryFilePath, 0, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(DosGetSharedMem(block, PAG_READ), NO_ERROR);
    EXPECT_EQ(std::string(block), PeerPath());
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_NE(DosGetSharedMem(block, PAG_READ), NO_ERROR) << "freed objects are no longer got";

    // Asking again works the same: the other copy gave its object away.
    EXPECT_EQ(QueryFilePath(proxy), PeerPath());
}

TEST_F(RunningCopies, PostedMoveReachesTheOtherCopysEditWindow)
{
    PeerCopy& peer = StartPeer();
    const HWND proxy = ProxyOf(peer);
    ASSERT_NE(proxy, NULLHANDLE);

    EXPECT_TRUE(WinPostMsg(proxy, kGoToPosition, 2, 3));
    // Both parameters must arrive unchanged at the edit window, although the message was posted to
    // the proxy of the frame.
    EXPECT_EQ(peer.AwaitLine("edit 1069 "), "edit 1069 2 3");
    // While the file is still being indexed the move waits for its line.
    EXPECT_EQ(peer.AwaitLine("moved 2"), "moved 2") << "the copy went to the line";
}

// Two requests pass between copies: the path query when sent with both parameters 0, and the move
// when posted. Variations on these are tried first through the proxy, then as raw frames that
// reach the other copy without this side's layer. A last valid move then shows what got through.
TEST_F(RunningCopies, EveryOtherMessageFromAnotherCopyIsRefused)
{
    PeerCopy& peer = StartPeer();
    const HWND proxy = ProxyOf(peer);
    ASSERT_NE(proxy, NULLHANDLE);

    struct Case {
        const char* what;
        bool post;
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
    };
    const Case throughTheLayer[] = {
        {"path query with a parameter", false, kQueryFilePath, 1, 0},
        {"path query with a second parameter", false, kQueryFilePath, 0, 5},
        {"move, sent instead of posted", false, kGoToPosition, 1, 1},
        {"save question", false, kQuerySave, 0, 0},
        {"close", false, WM_CLOSE, 0, 0},
        {"path query, posted", true, kQueryFilePath, 0, 0},
        {"quit, posted", true, WM_QUIT, 0, 0},
        {"close, posted", true, WM_CLOSE, 0, 0},
        {"save question, posted", true, kQuerySave, 0, 0},
    };
    for (const Case& c : throughTheLayer) {
        if (c.post) {
            // The result is left unchecked; the output of the other copy, read at the end, shows
            // whether the message arrived.
            WinPostMsg(proxy, c.msg, c.mp1, c.mp2);
        } else {
            EXPECT_EQ(WinSendMsg(proxy, c.msg, c.mp1, c.mp2), 0u) << c.what;
        }
    }
    // Windows that carry no switch entry are not addressable at all, not
    // even the edit window that handles both messages.
    for (HWND notAnEntry : {peer.EditWindow(), HWND{0}, peer.Frame() + 1, HWND{0x7FFF}}) {
        const int sendFd = RawConnect(SocketOf(peer.Pid()));
        ASSERT_GE(sendFd, 0);
        const std::string request =
            RawFrame(kSendRequest, 9, MessageBody(notAnEntry, kQueryFilePath, 0, 0));
        ASSERT_EQ(send(sendFd, request.data(), request.size(), 0), ssize_t(request.size()));
        const auto reply = RawReply(sendFd);
        ASSERT_TRUE(reply.has_value()) << "a refused send is still answered";
        // The 12 bytes after the header are an 8-byte result and a 4-byte count, both meant to
        // describe an answer with no bytes following.
        ASSERT_EQ(reply->size(), 12u + 12u);
        EXPECT_EQ(Get(*reply, 4, 2), kSendReply);
        EXPECT_EQ(Get(*reply, 8, 4), 9u) << "the answer carries the request's number";
        EXPECT_EQ(Get(*reply, 12, 8), 0u) << "hwnd " << notAnEntry;
        close(sendFd);

        const int postFd = RawConnect(SocketOf(peer.Pid()));
        // A post gets no answer, so the connection is closed at once and the effect is again
        // looked for in the output.
        const std::string post = RawFrame(kPost, 10, MessageBody(notAnEntry, kGoToPosition, 1, 1));
        send(postFd, post.data(), post.size(), 0);
        close(postFd);
    }

    // A last, proper move: everything refused before it would have reached
    // the edit window first.
    ASSERT_TRUE(WinPostMsg(proxy, kGoToPosition, 1, 0));
    const std::vector<std::string> lines = peer.LinesThrough("edit 1069 ");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "edit 1069 1 0");
    // Leaves out the last line, which is the valid move. None of the earlier ones may show a
    // query, save question or move at the edit window.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].starts_with("edit 1066") || lines[i].starts_with("edit 1067") ||
                     lines[i].starts_with("edit 1069"))
            << lines[i];
    }
    EXPECT_TRUE(peer.Alive());
    EXPECT_EQ(QueryFilePath(proxy), PeerPath()) << "the other copy goes on answering";
}

// A frame that breaks the format is met by closing the connection without an answer, unlike a
// well-formed request that is refused, which gets a reply with result 0.
TEST_F(RunningCopies, MalformedFramesAreDroppedWithoutHarm)
{
    const PeerCopy& peer = StartPeer();
    const HWND entryWindow = peer.Frame();
    const std::string query = MessageBody(entryWindow, kQueryFilePath, 0, 0);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wrongMagic = RawFrame(kSendRequest, 1, query);
    wrongMagic[3] = '2';
    // Each case spoils one thing. The reply sent as a request, for instance, has a body of the
    // right 12 bytes, so its type alone is wrong; the last frame is 12 + 24 + 70000 = 70036 bytes
    // long.
    const Case cases[] = {
        {"not a frame", "hello"},
        {"header cut short", RawFrame(kSendRequest, 1, "").substr(0, 8)},
        {"wrong magic", wrongMagic},
        {"unknown type", RawFrame(9, 1, query)},
        {"no type", RawFrame(0, 1, query)},
        {"message body cut short", RawFrame(kSendRequest, 1, query.substr(0, 10))},
        {"message body too long", RawFrame(kSendRequest, 1, query + "x")},
        {"list request with a body", RawFrame(kSwitchListRequest, 1, "x")},
        {"a reply instead of a request", RawFrame(kSendReply, 1, std::string(12, '\0'))},
        {"larger than a frame", RawFrame(kSendRequest, 1, query + std::string(70000, 'x'))},
    };
    for (const Case& c : cases) {
        const int fd = RawConnect(SocketOf(peer.Pid()));
        ASSERT_GE(fd, 0) << c.what;
        send(fd, c.bytes.data(), c.bytes.size(), 0);
        EXPECT_TRUE(ClosedUnanswered(fd)) << c.what;
        close(fd);
    }
    // A connection that closes before a word, and one that stays silent.
    close(RawConnect(SocketOf(peer.Pid())));
    // Kept open while the good request below is made, to show that a connection saying nothing
    // does not hold up the next one.
    const int silent = RawConnect(SocketOf(peer.Pid()));

    // The same request, well formed, is answered.
    const int fd = RawConnect(SocketOf(peer.Pid()));
    const std::string good = RawFrame(kSendRequest, 77, query);
    send(fd, good.data(), good.size(), 0);
    const auto reply = RawReply(fd);
    ASSERT_TRUE(reply.has_value());
    const std::string expected = PeerPath() + '\0';
    // The answer is 12 bytes of header, 8 of result and 4 of count, then the path with its
    // terminator.
    ASSERT_EQ(reply->size(), 24 + expected.size());
    EXPECT_EQ(reply->substr(0, 4), "TQP1");
    EXPECT_EQ(Get(*reply, 8, 4), 77u);
    EXPECT_NE(Get(*reply, 12, 8), 0u);
    EXPECT_EQ(Get(*reply, 20, 4), expected.size());
    EXPECT_EQ(reply->substr(24), expected);
    close(fd);
    close(silent);
    EXPECT_TRUE(peer.Alive());
}

// Counts the entries under /proc for the process. A directory that cannot be opened gives 0
// instead of an exception.
int OpenDescriptors(pid_t pid)
{
    std::error_code error;
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST_F(RunningCopies, SilentConnectionsAreBoundedAndClosedOnTimeWithoutAnotherRequest)
{
    PeerCopy& peer = StartPeer();
    // Answered once, so the copy has made everything it keeps open.
    EXPECT_EQ(QueryFilePath(ProxyOf(peer)), PeerPath());
    const int before = OpenDescriptors(peer.Pid());
    std::vector<int> silent;
    // Some of the 200 attempts may fail once the other copy takes no more; those that succeed are
    // the ones watched below.
    for (int i = 0; i < 200; ++i) {
        const int fd = RawConnect(SocketOf(peer.Pid()));
        if (fd >= 0) {
            silent.push_back(fd);
        }
    }
    ASSERT_FALSE(silent.empty());
    // However many a client opens, the copy holds a bounded number, and each
    // one is closed when its time is up, with no further request to wake it.
    const auto limit = Clock::now() + 10s;
    int most = 0;
    std::size_t closed = 0;
    while (closed < silent.size() && Clock::now() < limit) {
        // Sampled every 50 ms, so the largest number seen is kept as the figure to compare with
        // the bound.
        most = std::max(most, OpenDescriptors(peer.Pid()) - before);
        // Counted afresh in each round, because the descriptors stay open on this side even after
        // the other side has closed.
        closed = 0;
        for (const int fd : silent) {
            pollfd wait{fd, POLLIN, 0};
            char byte = 0;
            // Readable with nothing to receive means closed by the other side. MSG_PEEK leaves any
            // data in place, so the next round sees the same state.
            if (poll(&wait, 1, 0) > 0 && recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0) {
                ++closed;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(closed, silent.size()) << "silent connections left open";
    EXPECT_LE(most, 64 + 2);
    for (const int fd : silent) {
        close(fd);
    }
    EXPECT_TRUE(peer.Alive());
}

TEST_F(RunningCopies, AnAnswerCarriesNoAddressOfTheAnsweringCopy)
{
    const PeerCopy& peer = StartPeer();
    const int fd = RawConnect(SocketOf(peer.Pid()));
    ASSERT_GE(fd, 0);
    const std::string request = RawFrame(kSendRequest, 5, MessageBody(peer.Frame(), kQueryFilePath, 0, 0));
    send(fd, request.data(), request.size(), 0);
    const auto reply = RawReply(fd);
    close(fd);
    ASSERT_TRUE(reply.has_value());
    ASSERT_GE(reply->size(), 24u);
    // Inside the answering process the result is a pointer. Sending it would reveal an address, so
    // the frame carries 1 in its place.
    EXPECT_EQ(Get(*reply, 12, 8), 1u) << "the result field says only that bytes follow";
    EXPECT_EQ(reply->substr(24), PeerPath() + '\0');
}

// This process is still inside WinSendMsg when the other copy's query arrives. It has to answer
// during that wait, or each would be waiting for the other.
TEST_F(RunningCopies, CopiesAskingEachOtherBothGetTheirAnswers)
{
    PeerCopy& peer = StartPeer(/*askBack=*/true);
    const HWND proxy = ProxyOf(peer);
    ASSERT_NE(proxy, NULLHANDLE);

    // The other copy asks this one back while this one still waits for it.
    EXPECT_EQ(QueryFilePath(proxy), PeerPath());
    // The path comes from OwnCopyProc, which shows that the question reached this process's real
    // window and that its answer went back.
    EXPECT_EQ(peer.AwaitLine("asked "), std::string("asked ") + kOwnPath);
    ASSERT_NE(lastGiven, nullptr);
    EXPECT_NE(DosGetSharedMem(lastGiven, PAG_READ), NO_ERROR)
        << "the object given to the other copy is freed here";
}

// Connects with this user's files but as another user, as a process of that
// user would; needs root to change the effective user.
int ConnectAsNobody(const fs::path& socketPath)
{
    // Only the effective user changes; the real one stays root, which is what allows the switch
    // back at the end. The socket's credentials are taken while connecting, so the descriptor
    // keeps counting as the other user's afterwards.
    if (seteuid(kNobody) != 0) {
        return -1;
    }
    // seteuid also moved the user for file access, and the private directory would refuse that
    // one. This puts file access alone back to root.
    setfsuid(0);  // the path is still reached; the connection is nobody's
    const int fd = RawConnect(socketPath);
    seteuid(0);
    return fd;
}

TEST_F(RunningCopies, ConnectionsOfAnotherUserAreClosedUnanswered)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    const PeerCopy& peer = StartPeer();
    const std::string request =
        RawFrame(kSendRequest, 5, MessageBody(peer.Frame(), kQueryFilePath, 0, 0));

    const int foreign = ConnectAsNobody(SocketOf(peer.Pid()));
    if (foreign < 0) {
        GTEST_SKIP() << "the effective user cannot be changed here";
    }
    send(foreign, request.data(), request.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(ClosedUnanswered(foreign));
    close(foreign);

    // The same bytes from the right user get an answer, so the refusal above was due to the user
    // and not to the request.
    const int own = RawConnect(SocketOf(peer.Pid()));
    send(own, request.data(), request.size(), 0);
    EXPECT_TRUE(RawReply(own).has_value()) << "the same request of this user is answered";
    close(own);

    // A listener of another user in the directory is not asked anything.
    const fs::path foreignSocket = runtime_ / (std::to_string(getppid()) + ".sock");
    // The socket is created as the other user under the parent's process id. That process is
    // alive, so the name cannot be taken for one left by a dead process.
    ASSERT_EQ(seteuid(kNobody), 0);
    setfsuid(0);
    // Non-blocking, so that accept below fails at once if the list never tried the socket, where
    // it would otherwise hang the test.
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = AddressOf(foreignSocket);
    const bool listening =
        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener, 4) == 0;
    // Back to root before the assertion, which would otherwise leave the test as the wrong user
    // when it fails.
    seteuid(0);
    ASSERT_TRUE(listening);
    EXPECT_EQ(SwitchList().size(), 2u) << "own entry and the real other copy only";
    const int asked = accept(listener, nullptr, nullptr);
    ASSERT_GE(asked, 0) << "the list did try the socket";
    EXPECT_TRUE(ClosedUnanswered(asked)) << "but sent it no request";
    EXPECT_TRUE(fs::exists(foreignSocket)) << "a live socket is not taken for stale";
    close(asked);
    close(listener);
}

// A copy that speaks the protocol from a thread of this process, answering
// each request with what the test scripts (nothing: no answer).
class FakeCopy {
public:
    using Script = std::function<std::string(std::uint16_t type, std::uint32_t seq)>;

    // The socket is bound and listening before the thread starts and the constructor returns, so a
    // test may ask for the list straight away.
    FakeCopy(const fs::path& socketPath, Script script) : path_(socketPath), script_(std::move(script))
    {
        listener_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(path_);
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        thread_ = std::thread([this] { Serve(); });
    }

    // The thread is joined before the listener is closed, since Serve still uses it. An idle
    // thread notices stop_ within about 20 ms.
    ~FakeCopy()
    {
        stop_ = true;
        thread_.join();
        close(listener_);
        unlink(path_.c_str());
    }

    std::string LastRequest()
    {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    // Handles one request per connection, one connection at a time. Frames shorter than the
    // 12-byte header, and requests for which the script returns an empty string, are met by
    // closing without an answer.
    void Serve()
    {
        while (!stop_) {
            pollfd wait{listener_, POLLIN, 0};
            if (poll(&wait, 1, 20) <= 0) {
                continue;
            }
            const int fd = accept(listener_, nullptr, nullptr);
            if (const auto request = RawReply(fd); request && request->size() >= 12) {
                {
                    // The lock covers the copy alone and is released before the script runs, so
                    // LastRequest does not wait for an answer being built.
                    std::lock_guard lock(mutex_);
                    last_ = *request;
                }
                const std::string reply = script_(static_cast<std::uint16_t>(Get(*request, 4, 2)),
                                                  static_cast<std::uint32_t>(Get(*request, 8, 4)));
                if (!reply.empty()) {
                    // The asking side may have closed already; without the flag the resulting
                    // SIGPIPE would end the whole test process.
                    send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
                }
            }
            close(fd);
        }
    }

    fs::path path_;
    Script script_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string last_;
    std::thread thread_;
};

constexpr HWND kFakeWindow = 0x123;

// One list entry is 84 bytes: five numbers of 4 bytes and a title field of 64, padded with zeros.
// The parent's process id stands in the entry because it belongs to a live process other than this
// one.
std::string ListedEntry(const std::string& title)
{
    std::string entry;
    Put(&entry, 7, 4);  // its switch handle
    Put(&entry, kFakeWindow, 4);
    Put(&entry, static_cast<std::uint64_t>(getppid()), 4);
    Put(&entry, SWL_VISIBLE, 4);
    Put(&entry, SWL_JUMPABLE, 4);
    std::string field = title.substr(0, 64);
    field.resize(64, '\0');
    return entry + field;
}

// The count is passed separately from the entries so that a test can make the two disagree.
std::string ListReply(std::uint32_t seq, std::uint32_t count, const std::string& entries)
{
    std::string body;
    Put(&body, count, 4);
    return RawFrame(2, seq, body + entries);
}

// As in ListReply, the count is independent of the bytes that follow, so an answer can claim more
// or less than it holds.
std::string SendReply(std::uint32_t seq, std::uint64_t result, std::uint32_t count, const std::string& bytes)
{
    std::string body;
    Put(&body, result, 8);
    Put(&body, count, 4);
    return RawFrame(kSendReply, seq, body + bytes);
}

TEST_F(RunningCopies, MalformedAnswersOfAnotherCopyGiveNothing)
{
    const std::string entry = ListedEntry("Tessera - fake");
    const std::string path = std::string("/fake/path") + '\0';
    struct Case {
        const char* what;
        std::function<std::string(std::uint32_t)> list;
        std::function<std::string(std::uint32_t)> answer;
        // This process's own entry is always in the list, so 1 means the false entry was thrown
        // out and 2 that it was accepted.
        std::size_t listed;    // entries in the whole list
        std::string queried;   // what the path query gives, "0" for nothing
    };
    const auto goodList = [&](std::uint32_t seq) { return ListReply(seq, 1, entry); };
    const auto noAnswer = [](std::uint32_t) { return std::string(); };
    // The first four cases spoil the list itself, so there is no proxy to ask. The others give a
    // good list and spoil the query's answer: the path is 11 bytes with its terminator, and the
    // answers claim 3 or 15. The last two are accepted, which shows that the other side's result
    // value 0xBEEF is not passed on and that a missing terminator is supplied.
    const std::vector<Case> cases = {
        {"list count larger than its entries", [&](std::uint32_t seq) { return ListReply(seq, 2, entry); },
         noAnswer, 1, ""},
        {"list entry cut short", [&](std::uint32_t seq) { return ListReply(seq, 1, entry.substr(0, 50)); },
         noAnswer, 1, ""},
        {"list answer to another request", [&](std::uint32_t seq) { return ListReply(seq + 1, 1, entry); },
         noAnswer, 1, ""},
        {"list answered with a send reply", [&](std::uint32_t seq) { return SendReply(seq, 1, 0, ""); },
         noAnswer, 1, ""},
        {"query closed without an answer", goodList, noAnswer, 2, "0"},
        {"query answer to another request", goodList,
         [&](std::uint32_t seq) { return SendReply(seq + 1, 1, path.size(), path); }, 2, "0"},
        {"query answer longer than it says", goodList,
         [&](std::uint32_t seq) { return SendReply(seq, 1, 3, path); }, 2, "0"},
        {"query answer shorter than it says", goodList,
         [&](std::uint32_t seq) { return SendReply(seq, 1, path.size() + 4, path); }, 2, "0"},
        {"query answered 0 with bytes", goodList,
         [&](std::uint32_t seq) { return SendReply(seq, 0, path.size(), path); }, 2, "0"},
        {"a proper answer", goodList,
         [&](std::uint32_t seq) { return SendReply(seq, 0xBEEF, path.size(), path); }, 2, "/fake/path"},
        {"an answer without its terminator ends where it ends", goodList,
         [&](std::uint32_t seq) { return SendReply(seq, 1, 4096, std::string(4096, 'p')); }, 2,
         std::string(4096, 'p')},
    };
    // Atomic, because the test's thread sets it while the serving thread reads it in the script.
    std::atomic<std::size_t> current{0};
    // The script refers to cases and current. Both are declared earlier, so they outlive the fake
    // copy, whose destructor joins the thread.
    FakeCopy fake(SocketOf(getppid()), [&](std::uint16_t type, std::uint32_t seq) {
        const Case& c = cases[current];
        return type == kSwitchListRequest ? c.list(seq) : c.answer(seq);
    });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        current = i;
        const Case& c = cases[i];
        const std::vector<SWENTRY> list = SwitchList();
        ASSERT_EQ(list.size(), c.listed) << c.what;
        if (c.listed < 2) {
            continue;
        }
        EXPECT_EQ(Title(list[1]), "Tessera - fake") << c.what;
        EXPECT_EQ(list[1].hswitch, 7u);
        EXPECT_EQ(QueryFilePath(list[1].swctl.hwnd), c.queried) << c.what;
        // The fake copy keeps the last frame it received, here the query: a 12-byte header and a
        // 24-byte body.
        const std::string request = fake.LastRequest();
        ASSERT_EQ(request.size(), 12u + 24u) << c.what;
        // The proxy handle means something in this process alone, so the request must carry the
        // window number the entry gave.
        EXPECT_EQ(Get(request, 12, 4), kFakeWindow) << "the proxy names the copy's own window";
        EXPECT_EQ(Get(request, 16, 4), kQueryFilePath);
    }
}

TEST_F(RunningCopies, StaleSocketsAreRemoved)
{
    // One left by a copy that died (bound, nobody listening), one of a
    // process that is gone, and a file that is not a socket at all.
    const fs::path bound = runtime_ / "999998.sock";
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    const sockaddr_un address = AddressOf(bound);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing a bound socket leaves its file behind, as the death of a copy would.
    close(fd);
    const fs::path plain = runtime_ / "999999.sock";
    std::ofstream(plain) << "x";
    const fs::path unrelated = runtime_ / "notes.txt";
    std::ofstream(unrelated) << "x";

    // Asking for the list is what triggers the clean-up; the files are looked at afterwards.
    const std::vector<SWENTRY> list = SwitchList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].swctl.hwnd, own_);
    EXPECT_FALSE(fs::exists(bound));
    EXPECT_FALSE(fs::exists(plain));
    EXPECT_TRUE(fs::exists(unrelated)) << "only copies' sockets are looked at";
    EXPECT_TRUE(fs::exists(SocketOf(getpid()))) << "this copy's own socket stays";
}

TEST_F(RunningCopies, SocketIsPrivateAndGoesWithTheQueue)
{
    const fs::path mine = SocketOf(getpid());
    // lstat reports on the name itself, so a link in place of the socket or directory would not
    // pass.
    struct stat info {};
    ASSERT_EQ(lstat(mine.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(lstat(runtime_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the layer made the directory";

    WinDestroyMsgQueue(hmq_);
    EXPECT_FALSE(fs::exists(mine));

    // Without a test directory: $XDG_RUNTIME_DIR/tessera.
    testhooks::UseRuntimeDirectory("");
    const fs::path xdg = root_ / "xdg";
    fs::create_directory(xdg);
    // An optional keeps a variable that was not set apart from one set to an empty text, so each
    // can be put back as it was.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> savedXdg = saved("XDG_RUNTIME_DIR");
    const std::optional<std::string> savedOwn = saved("TQE_PLATFORM_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
    // Cleared so that XDG_RUNTIME_DIR decides where the new queue opens its socket.
    unsetenv("TQE_PLATFORM_RUNTIME_DIR");
    // Stored in hmq_ again, so TearDown destroys this queue in place of the one ended above.
    hmq_ = WinCreateMsgQueue(hab_, 0);
    EXPECT_TRUE(fs::exists(xdg / "tessera" / (std::to_string(getpid()) + ".sock")));
    // The tests after this one find the environment as it was.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    restore("XDG_RUNTIME_DIR", savedXdg);
    restore("TQE_PLATFORM_RUNTIME_DIR", savedOwn);
}

// A program that ends the application without destroying its queue first:
// the socket goes with it, and the next queue opens where it is asked to.
TEST_F(RunningCopies, EndingTheApplicationEndsAQueueLeftStanding)
{
    const fs::path mine = SocketOf(getpid());
    ASSERT_TRUE(fs::exists(mine));
    WinTerminate(hab_);
    EXPECT_FALSE(fs::exists(mine));

    const fs::path next = root_ / "next";
    testhooks::UseRuntimeDirectory(next.string());
    // Starts the application again, which also gives TearDown live handles to end.
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, NULLHANDLE);
    EXPECT_TRUE(fs::exists(next / (std::to_string(getpid()) + ".sock")));
}

// Opens a new queue on the same directory under different modes, owners and names. When it is
// refused, the copy goes on with its own entry alone and makes no socket; the last case shows that
// the same directory works again once it is private.
TEST_F(RunningCopies, UnsafeRuntimeDirectoryTurnsTheProtocolOff)
{
    const PeerCopy& peer = StartPeer();
    ASSERT_TRUE(peer.Ready());
    const fs::path mine = SocketOf(getpid());
    const fs::path link = root_ / "link";
    fs::create_directory_symlink(runtime_, link);

    struct Case {
        const char* what;
        fs::path directory;
        mode_t mode;
        bool foreignOwner;
        bool safe;
    };
    const Case cases[] = {
        {"group may enter", runtime_, 0750, false, false},
        {"others may enter", runtime_, 0701, false, false},
        {"a link to the directory", link, 0700, false, false},
        {"owned by another user", runtime_, 0700, true, false},
        {"private to this user", runtime_, 0700, false, true},
    };
    for (const Case& c : cases) {
        if (c.foreignOwner && geteuid() != 0) {
            continue;  // only root can give a directory away
        }
        // The order matters: the old queue removes its socket while it can still reach it, then
        // mode and owner change, and the new queue is created last because the directory is
        // examined at that point.
        WinDestroyMsgQueue(hmq_);
        chmod(runtime_.c_str(), c.mode);
        // A group of -1 leaves the group as it is. In the cases without a foreign owner this sets
        // the present owner again.
        ASSERT_EQ(chown(runtime_.c_str(), c.foreignOwner ? kNobody : geteuid(), static_cast<gid_t>(-1)), 0);
        testhooks::UseRuntimeDirectory(c.directory.string());
        hmq_ = WinCreateMsgQueue(hab_, 0);
        const std::vector<SWENTRY> list = SwitchList();
        EXPECT_EQ(list.size(), c.safe ? 2u : 1u) << c.what;
        // Looks under the real directory even in the link case, so a socket created through the
        // link would be found too.
        EXPECT_EQ(fs::exists(mine), c.safe) << c.what;
        // Gives the directory back after each round, so the next case starts from this user's
        // ownership.
        chown(runtime_.c_str(), geteuid(), static_cast<gid_t>(-1));
    }
}

}  // namespace
