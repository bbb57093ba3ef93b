// This copy's socket: binding it, and serving other copies' requests from
// the message loop.  Qt's notifiers only mark that something is waiting.
#include "platform/copies/copy_socket.h"

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/copies/copy_frames.h"
#include "platform/copies/runtime_directory.h"
#include "platform/system/shared_memory_internal.h"
#include "platform/copies/switch_list_internal.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

using namespace copies;
using Clock = std::chrono::steady_clock;

// The only messages other copies may deliver: the file-path query (sent,
// no parameters) and the move to a position (posted).
constexpr ULONG kQueryFilePath = 0x1067;
constexpr ULONG kGoToPosition = 0x1069;

constexpr int kListenBacklog = 16;
// A connection that sends nothing in this time is given up.
constexpr auto kIdleLimit = std::chrono::seconds(2);
// Connections waiting for their request at once; more are refused, so one
// client cannot hold the process's descriptors.
constexpr std::size_t kMaxConnections = 64;
// What a reply that ships an object's bytes says in its result field: the
// asking copy only tests it for zero, and no address of ours leaves the
// process.
constexpr std::uint64_t kObjectShipped = 1;

struct Connection {
    int fd = -1;
    QPointer<QSocketNotifier> notifier;
    Clock::time_point deadline;
};

struct SocketState {
    std::string directory;  // empty while the protocol is off
    std::string path;
    pid_t owner = 0;
    int listenFd = -1;
    QPointer<QSocketNotifier> listenNotifier;
    std::vector<Connection> connections;
    QPointer<QTimer> idleTimer;  // fires at the first connection's deadline
    bool waiting = false;  // a notifier or the idle timer fired since the last serve
    bool exitHooked = false;
};

SocketState& S()
{
    static SocketState& state = *new SocketState;  // used from the exit hook
    return state;
}

// Parented to the application, so Qt's end takes the notifiers with it.
QPointer<QSocketNotifier> Watch(int fd)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return nullptr;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        S().waiting = true;
        notifier->setEnabled(false);  // until the loop has served it
    });
    return notifier;
}

// Wakes the loop when the earliest open connection runs out of time, so an
// idle connection is closed then, not when the next request comes.
void ArmIdleTimer()
{
    SocketState& s = S();
    if (s.connections.empty()) {
        if (s.idleTimer) {
            s.idleTimer->stop();
        }
        return;
    }
    if (!s.idleTimer) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            return;
        }
        s.idleTimer = new QTimer(app);
        s.idleTimer->setSingleShot(true);
        QObject::connect(s.idleTimer.data(), &QTimer::timeout, s.idleTimer.data(),
                         [] { S().waiting = true; });
    }
    Clock::time_point first = s.connections.front().deadline;
    for (const Connection& connection : s.connections) {
        first = std::min(first, connection.deadline);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now());
    s.idleTimer->start(static_cast<int>(std::max<std::int64_t>(wait.count(), 0)) + 1);
}

void Unwatch(QPointer<QSocketNotifier>& notifier)
{
    delete notifier.data();
    notifier = nullptr;
}

// Bound under a name no copy looks for, made private and listening, then
// renamed into place: a copy never finds the socket before it answers (it
// would take it for stale), and a stale file of an earlier process with
// this pid is replaced.
int BindListening(const std::string& directory, const std::string& path)
{
    const std::string building = directory + "/" + std::to_string(getpid()) + ".new";
    sockaddr_un address{};
    if (!FillSocketAddress(path, &address) || !FillSocketAddress(building, &address)) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    unlink(building.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(building.c_str(), S_IRUSR | S_IWUSR) != 0 || listen(fd, kListenBacklog) != 0 ||
        rename(building.c_str(), path.c_str()) != 0) {
        unlink(building.c_str());
        close(fd);
        return -1;
    }
    return fd;
}

void RemoveAtExit()
{
    // A forked child that exits must not take its parent's socket away.
    if (S().listenFd >= 0 && S().owner == getpid()) {
        unlink(S().path.c_str());
    }
}

void SendReply(int fd, const std::string& frame)
{
    if (!frame.empty()) {
        send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

std::vector<ListedEntry> ListedOwnEntries()
{
    std::vector<ListedEntry> listed;
    for (const SWENTRY& entry : OwnSwitchEntries()) {
        ListedEntry out{};
        out.hswitch = entry.hswitch;
        out.hwnd = entry.swctl.hwnd;
        out.pid = entry.swctl.idProcess;
        out.visibility = entry.swctl.uchVisibility;
        out.jump = entry.swctl.fbJump;
        std::memcpy(out.title, entry.swctl.szSwtitle, kTitleSize);
        listed.push_back(out);
    }
    return listed;
}

// The file-path query goes to the entry's window like a local send; a
// shared object in the answer is given away: its bytes go out and this
// copy's object is freed.  Every other answer goes out as 0.
std::string AnswerSend(std::uint32_t seq, const MessageBody& message)
{
    if (message.msg != kQueryFilePath || message.mp1 != 0 || message.mp2 != 0 ||
        !CarriesSwitchEntry(message.hwnd)) {
        return EncodeSendReply(seq, 0, {});
    }
    const MRESULT result = WinSendMsg(message.hwnd, message.msg, 0, 0);
    std::string bytes;
    if (!TakeGivenObject(result, &bytes)) {
        return EncodeSendReply(seq, 0, {});
    }
    std::string reply = EncodeSendReply(seq, kObjectShipped, bytes);
    return reply.empty() ? EncodeSendReply(seq, 0, {}) : reply;
}

void Answer(int fd, const Frame& frame)
{
    switch (frame.type) {
    case FrameType::SwitchListRequest:
        if (frame.body.empty()) {
            SendReply(fd, EncodeSwitchListReply(frame.seq, ListedOwnEntries()));
        }
        return;
    case FrameType::SendRequest:
        if (auto message = DecodeMessage(frame.body)) {
            SendReply(fd, AnswerSend(frame.seq, *message));
        }
        return;
    case FrameType::Post:
        if (auto message = DecodeMessage(frame.body);
            message && message->msg == kGoToPosition && CarriesSwitchEntry(message->hwnd)) {
            Post(QMSG{message->hwnd, message->msg, message->mp1, message->mp2, 0, {0, 0}, 0});
        }
        return;
    default:
        return;  // replies are not requests
    }
}

void AcceptWaiting()
{
    for (;;) {
        const int fd = accept4(S().listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return;
        }
        if (!PeerIsSameUser(fd) || S().connections.size() >= kMaxConnections) {
            close(fd);
            continue;
        }
        S().connections.push_back(Connection{fd, Watch(fd), Clock::now() + kIdleLimit});
    }
}

enum class ReadOutcome { Request, NothingYet, Done };

// One request per connection: a datagram larger than a frame arrives cut
// and is refused like any malformed frame.
ReadOutcome ReadRequest(int fd, std::string* bytes)
{
    bytes->resize(kMaxFrameSize);
    iovec part{bytes->data(), bytes->size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    const ssize_t received = recvmsg(fd, &header, MSG_DONTWAIT);
    if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
        return ReadOutcome::NothingYet;
    }
    if (received <= 0 || (header.msg_flags & MSG_TRUNC)) {
        return ReadOutcome::Done;
    }
    bytes->resize(static_cast<std::size_t>(received));
    return ReadOutcome::Request;
}

struct Request {
    int fd;
    std::string bytes;
};

}  // namespace

bool FillSocketAddress(const std::string& path, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) {
        return false;
    }
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == geteuid();
}

namespace {

// Sockets of copies that ended without removing theirs (killed, or the
// machine went down): their process is gone, so nobody listens there.
void RemoveStaleSockets(const std::string& directory)
{
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        const bool ours = end != entry->d_name && (std::strcmp(end, ".sock") == 0 ||
                                                   std::strcmp(end, ".new") == 0);
        if (ours && pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 &&
            errno == ESRCH) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

}  // namespace

void OpenCopySocket()
{
    SocketState& s = S();
    if (s.listenFd >= 0) {
        return;
    }
    const std::string directory = PrepareRuntimeDirectory();
    if (directory.empty()) {
        return;
    }
    RemoveStaleSockets(directory);
    const std::string path = directory + "/" + std::to_string(getpid()) + ".sock";
    const int fd = BindListening(directory, path);
    if (fd < 0) {
        return;
    }
    s.directory = directory;
    s.path = path;
    s.owner = getpid();
    s.listenFd = fd;
    s.listenNotifier = Watch(fd);
    if (!s.exitHooked) {
        s.exitHooked = std::atexit(&RemoveAtExit) == 0;
    }
}

void CloseCopySocket()
{
    SocketState& s = S();
    for (Connection& connection : s.connections) {
        Unwatch(connection.notifier);
        close(connection.fd);
    }
    s.connections.clear();
    delete s.idleTimer.data();
    s.idleTimer = nullptr;
    if (s.listenFd >= 0) {
        Unwatch(s.listenNotifier);
        close(s.listenFd);
        unlink(s.path.c_str());
    }
    s.listenFd = -1;
    s.directory.clear();
    s.path.clear();
    s.waiting = false;
}

const std::string& CopiesDirectory() { return S().directory; }

void ServeCopies()
{
    if (S().waiting) {
        S().waiting = false;
        ServeCopiesNow();
    }
}

void ServeCopiesNow()
{
    SocketState& s = S();
    if (s.listenFd < 0) {
        return;
    }
    AcceptWaiting();
    // Requests are taken out of the list before any is answered: answering
    // runs window procedures, which may serve again.
    std::vector<Request> requests;
    const Clock::time_point now = Clock::now();
    std::erase_if(s.connections, [&](Connection& connection) {
        std::string bytes;
        const ReadOutcome outcome = ReadRequest(connection.fd, &bytes);
        if (outcome == ReadOutcome::NothingYet && now < connection.deadline) {
            return false;
        }
        Unwatch(connection.notifier);
        if (outcome == ReadOutcome::Request) {
            requests.push_back(Request{connection.fd, std::move(bytes)});
        } else {
            close(connection.fd);
        }
        return true;
    });
    for (Connection& connection : s.connections) {
        if (connection.notifier) {
            connection.notifier->setEnabled(true);
        }
    }
    if (s.listenNotifier) {
        s.listenNotifier->setEnabled(true);
    }
    ArmIdleTimer();
    for (Request& request : requests) {
        if (auto frame = DecodeFrame(request.bytes)) {
            Answer(request.fd, *frame);
        }
        close(request.fd);
    }
}

std::vector<int> IncomingDescriptors()
{
    std::vector<int> fds;
    if (S().listenFd >= 0) {
        fds.push_back(S().listenFd);
    }
    for (const Connection& connection : S().connections) {
        fds.push_back(connection.fd);
    }
    return fds;
}

}  // namespace layer
