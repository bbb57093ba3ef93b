// A program that sits in one of the layer's loops until a termination
// signal ends it, for the termination-signal tests.  argv[1] names the loop:
//   main-loop     the WinGetMsg loop every program runs
//   message-box   a message box nobody answers
//   peek-loop     a long piece of work that peeks at the queue as it goes
//   copy-wait     asking another copy that never answers for its windows
// It reports on standard output, one line each:
//   ready                just before it enters the loop
//   returned             when the loop came back without ending the process
//   ended <code>         from its exit-list routine, however the process ends
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/platform_main.h"
#include "platform/switch_list.h"
#include "platform/win.h"

namespace {

void Report(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void ReportEnd(ULONG code)
{
    Report("ended " + std::to_string(code));
    DosExitList(EXLST_EXIT, nullptr);
}

void RunMainLoop(HAB hab)
{
    QMSG msg{};
    while (WinGetMsg(hab, &msg, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab, &msg);
    }
}

void RunPeekLoop(HAB hab)
{
    QMSG msg{};
    for (;;) {
        usleep(1000);  // a slice of the work
        WinPeekMsg(hab, &msg, NULLHANDLE, 0, 0, PM_NOREMOVE);
    }
}

// A socket in the runtime directory under the name of a copy that is alive
// (the test itself), listened on but never answered: a question to it waits
// for the whole answer limit.
bool ListenAsSilentCopy()
{
    const char* directory = std::getenv("TQE_PLATFORM_RUNTIME_DIR");
    if (directory == nullptr) {
        return false;
    }
    const std::string path = std::string(directory) + "/" + std::to_string(getppid()) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    return fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           listen(fd, 8) == 0;
}

void AskSilentCopyForEver(HAB hab)
{
    QMSG msg{};
    for (;;) {
        WinQuerySwitchList(hab, nullptr, 0);
        WinPeekMsg(hab, &msg, NULLHANDLE, 0, 0, PM_NOREMOVE);
    }
}

int PeerMain(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    const std::string loop = argv[1];
    const HAB hab = WinInitialize(0);
    if (hab == NULLHANDLE || WinCreateMsgQueue(hab, 0) == NULLHANDLE) {
        return 2;
    }
    DosExitList(EXLST_ADD, &ReportEnd);
    if (loop == "copy-wait" && !ListenAsSilentCopy()) {
        return 2;
    }
    Report("ready");
    if (loop == "main-loop") {
        RunMainLoop(hab);
    } else if (loop == "message-box") {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "waiting", "signal peer", 0, MB_YESNOCANCEL);
    } else if (loop == "peek-loop") {
        RunPeekLoop(hab);
    } else if (loop == "copy-wait") {
        AskSilentCopyForEver(hab);
    } else {
        return 2;
    }
    Report("returned");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return PlatformMain(argc, argv, PeerMain); }
