// Asking other copies: their switch lists, the sent file-path query and the
// posted move.  Other copies' windows are proxy handles (0x40000000 | slot)
// that name the copy's process and its own window handle.  While this copy
// waits for an answer it keeps serving its own socket, so two copies that
// ask each other at the same moment both get their answers.
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/windows/lasting.h"
#include "platform/copies/copy_frames.h"
#include "platform/copies/copy_socket.h"
#include "platform/system/exit_list_internal.h"
#include "platform/system/shared_memory_internal.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

using namespace copies;
using Clock = std::chrono::steady_clock;

constexpr HWND kProxyTag = 0x40000000;
constexpr HWND kProxyTagMask = 0xC0000000;
constexpr auto kConnectLimit = std::chrono::milliseconds(300);
// The old calls waited for ever; a copy that hangs must not hang this one,
// but one that is only busy for a while is still waited for.
constexpr auto kAnswerLimit = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(5);

struct ProxyTarget {
    PID pid;
    HWND hwnd;  // the window's handle in its own process
};

struct Proxies {
    std::mutex mutex;  // posting may come from any thread
    std::vector<ProxyTarget> slots;
};

Proxies& P()
{
    return layer::Lasting<Proxies>();
}

std::uint32_t NextSeq()
{
    static std::atomic<std::uint32_t> seq{0};
    return ++seq;
}

HWND ProxyFor(PID pid, HWND hwnd)
{
    std::lock_guard lock(P().mutex);
    auto& slots = P().slots;
    const auto found = std::find_if(slots.begin(), slots.end(), [&](const ProxyTarget& t) {
        return t.pid == pid && t.hwnd == hwnd;
    });
    const std::size_t slot = static_cast<std::size_t>(found - slots.begin());
    if (found == slots.end()) {
        slots.push_back(ProxyTarget{pid, hwnd});
    }
    return kProxyTag | static_cast<HWND>(slot);
}

std::optional<ProxyTarget> TargetOf(HWND proxy)
{
    std::lock_guard lock(P().mutex);
    const std::size_t slot = proxy & ~kProxyTagMask;
    if (!IsProxyWindow(proxy) || slot >= P().slots.size()) {
        return std::nullopt;
    }
    return P().slots[slot];
}

std::string SocketPath(PID pid)
{
    return CopiesDirectory() + "/" + std::to_string(pid) + ".sock";
}

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// Waits until `fd` has `events` or the deadline passes; meanwhile answers
// this copy's own callers when `serve` is set (only the window thread may).
// A termination signal ends the wait at once: the loop that takes it is
// only reached when this call returns.
bool WaitFor(int fd, short events, Clock::time_point deadline, bool serve)
{
    const int signalFd = ExitListInstalledSignalFd();
    for (;;) {
        std::vector<pollfd> fds{{fd, events, 0}, {signalFd, POLLIN, 0}};
        if (serve) {
            for (int incoming : IncomingDescriptors()) {
                fds.push_back({incoming, POLLIN, 0});
            }
        }
        const int ready = poll(fds.data(), fds.size(), RemainingMs(deadline));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (fds[0].revents != 0) {
            return true;
        }
        if (fds[1].revents != 0) {
            return false;
        }
        if (serve && std::any_of(fds.begin() + 2, fds.end(),
                                 [](const pollfd& p) { return p.revents != 0; })) {
            ServeCopiesNow();
        }
        if (Clock::now() >= deadline) {
            return false;
        }
    }
}

// A connected socket to the copy, or -1.  A socket file nobody listens on is
// what a copy that died left behind: it is removed.  A listener of another
// user is not answered.
int Connect(PID pid, Clock::time_point deadline, bool serve)
{
    const std::string path = SocketPath(pid);
    sockaddr_un address{};
    if (!FillSocketAddress(path, &address)) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            if (PeerIsSameUser(fd)) {
                return fd;
            }
            break;
        }
        if (errno == ECONNREFUSED) {
            unlink(path.c_str());
            break;
        }
        // A full backlog: the copy is alive but has not accepted yet.
        if (errno != EAGAIN || Clock::now() >= deadline) {
            break;
        }
        if (serve) {
            ServeCopiesNow();
        }
        poll(nullptr, 0, static_cast<int>(kRetryPause.count()));
    }
    close(fd);
    return -1;
}

bool SendFrame(int fd, const std::string& frame, Clock::time_point deadline)
{
    for (;;) {
        if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
            static_cast<ssize_t>(frame.size())) {
            return true;
        }
        if ((errno != EAGAIN && errno != EINTR) || !WaitFor(fd, POLLOUT, deadline, false)) {
            return false;
        }
    }
}

// One request and its reply of the expected type and sequence number.
std::optional<std::string> Exchange(PID pid, const std::string& request, FrameType replyType,
                                    std::uint32_t seq, Clock::time_point deadline)
{
    const int fd = Connect(pid, std::min(deadline, Clock::now() + kConnectLimit), true);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> body;
    std::string bytes(kMaxFrameSize, '\0');
    if (SendFrame(fd, request, deadline) && WaitFor(fd, POLLIN, deadline, true)) {
        const ssize_t received = recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
        if (received > 0) {
            bytes.resize(static_cast<std::size_t>(received));
            const auto frame = DecodeFrame(bytes);
            if (frame && frame->type == replyType && frame->seq == seq) {
                body = std::string(frame->body);
            }
        }
    }
    close(fd);
    return body;
}

// When the process started, in clock ticks since boot; copies are listed
// oldest first.  A process that is gone sorts last.
std::uint64_t StartTime(PID pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return UINT64_MAX;
    }
    // The command name may hold blanks and parentheses: fields count from
    // after its closing one, where the state (field 3) begins.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return UINT64_MAX;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number == 22) {
            return std::stoull(field);
        }
    }
    return UINT64_MAX;
}

// The pids of the other copies whose sockets lie in the directory.
std::vector<PID> OtherCopies()
{
    std::vector<PID> pids;
    DIR* directory = opendir(CopiesDirectory().c_str());
    if (directory == nullptr) {
        return pids;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        const std::size_t digits = name.find_first_not_of("0123456789");
        if (digits == 0 || digits == std::string::npos || name.substr(digits) != ".sock" ||
            digits > 9) {
            continue;
        }
        const auto pid = static_cast<PID>(std::stoul(name.substr(0, digits)));
        if (pid != static_cast<PID>(getpid())) {
            pids.push_back(pid);
        }
    }
    closedir(directory);
    std::vector<std::pair<std::uint64_t, PID>> ordered;
    for (PID pid : pids) {
        ordered.emplace_back(StartTime(pid), pid);
    }
    std::sort(ordered.begin(), ordered.end());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        pids[i] = ordered[i].second;
    }
    return pids;
}

SWENTRY AsSwitchEntry(PID pid, const ListedEntry& listed)
{
    SWENTRY entry{};
    entry.hswitch = listed.hswitch;
    entry.swctl.hwnd = ProxyFor(pid, listed.hwnd);
    entry.swctl.idProcess = listed.pid;
    entry.swctl.uchVisibility = listed.visibility;
    entry.swctl.fbJump = listed.jump;
    std::memcpy(entry.swctl.szSwtitle, listed.title, kSwitchTitleSize);
    return entry;
}

}  // namespace

bool IsProxyWindow(HWND hwnd) { return (hwnd & kProxyTagMask) == kProxyTag; }

std::vector<SWENTRY> OtherCopiesEntries()
{
    std::vector<SWENTRY> entries;
    if (CopiesDirectory().empty() || !IsWindowThread()) {
        return entries;
    }
    for (PID pid : OtherCopies()) {
        const std::uint32_t seq = NextSeq();
        const auto body = Exchange(pid, EncodeSwitchListRequest(seq), FrameType::SwitchListReply,
                                   seq, Clock::now() + kAnswerLimit);
        const auto listed = body ? DecodeSwitchListReply(*body) : std::nullopt;
        if (!listed) {
            continue;
        }
        for (const ListedEntry& entry : *listed) {
            entries.push_back(AsSwitchEntry(pid, entry));
        }
    }
    return entries;
}

MRESULT SendToCopy(HWND proxy, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto target = TargetOf(proxy);
    if (!target || CopiesDirectory().empty()) {
        return 0;
    }
    const std::uint32_t seq = NextSeq();
    const std::string request =
        EncodeMessage(FrameType::SendRequest, seq, MessageBody{target->hwnd, msg, mp1, mp2});
    const auto body =
        Exchange(target->pid, request, FrameType::SendReply, seq, Clock::now() + kAnswerLimit);
    const auto reply = body ? DecodeSendReply(*body) : std::nullopt;
    if (!reply || reply->result == 0 || reply->bytes.empty()) {
        return 0;
    }
    return reinterpret_cast<MRESULT>(MakeReceivedObject(reply->bytes));
}

BOOL PostToCopy(HWND proxy, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto target = TargetOf(proxy);
    if (!target || CopiesDirectory().empty()) {
        return FALSE;
    }
    const Clock::time_point deadline = Clock::now() + kConnectLimit;
    const int fd = Connect(target->pid, deadline, false);
    if (fd < 0) {
        return FALSE;
    }
    const bool sent = SendFrame(
        fd, EncodeMessage(FrameType::Post, NextSeq(), MessageBody{target->hwnd, msg, mp1, mp2}),
        deadline);
    close(fd);
    return sent ? TRUE : FALSE;
}

}  // namespace layer
