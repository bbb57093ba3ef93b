// The exit list: routines that run once, in order, however the process ends
// (DosExit, a return from main, a termination signal through the loop), and
// DosExit itself.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "platform/system/exit_list_internal.h"

namespace {

struct ExitList {
    std::mutex mutex;
    std::vector<PFNEXITLIST> routines;
    std::size_t next = 0;  // the first routine not yet run
    bool ending = false;   // the list has begun to run
    std::thread::id runner;
    ULONG code = 0;  // the termination code of the first end
    bool atExitHooked = false;
};

// Never destroyed: it is used from the atexit hook, after static destructors.
ExitList& List()
{
    static ExitList& list = *new ExitList;
    return list;
}

// exit() may run only once; an end asked for while it runs must not call it
// again.
std::atomic<bool> exitStarted{false};

// Set when the list runs from the atexit hook: an exit() the layer did not
// make (a library's own), after Qt's statics made later than the hook are
// gone.
std::atomic<bool> runningLate{false};

void RunAtExit()
{
    exitStarted = true;
    runningLate = true;
    RunExitListOnce(0);
}

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

int InstallSignalPipe()
{
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    return signalPipe[0];
}

}  // namespace

void RunExitListOnce(ULONG code)
{
    ExitList& list = List();
    std::unique_lock lock(list.mutex);
    if (!list.ending) {
        list.ending = true;
        list.runner = std::this_thread::get_id();
        list.code = code;
    } else if (list.runner != std::this_thread::get_id()) {
        // Another thread is ending the process; it will not come back here.
        lock.unlock();
        for (;;) {
            pause();
        }
    }
    while (list.next < list.routines.size()) {
        const PFNEXITLIST routine = list.routines[list.next++];
        const ULONG routineCode = list.code;
        lock.unlock();
        routine(routineCode);
        lock.lock();
    }
}

APIRET DosExitList(ULONG order, PFNEXITLIST routine)
{
    ExitList& list = List();
    std::lock_guard lock(list.mutex);
    switch (order) {
    case EXLST_ADD:
        if (routine == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        if (!list.atExitHooked) {
            if (std::atexit(&RunAtExit) != 0) {
                return ERROR_NOT_ENOUGH_MEMORY;
            }
            list.atExitHooked = true;
        }
        list.routines.push_back(routine);
        return NO_ERROR;
    case EXLST_REMOVE: {
        const auto found = std::find(list.routines.begin(), list.routines.end(), routine);
        if (found == list.routines.end()) {
            return ERROR_INVALID_PARAMETER;
        }
        if (static_cast<std::size_t>(found - list.routines.begin()) < list.next) {
            --list.next;
        }
        list.routines.erase(found);
        return NO_ERROR;
    }
    case EXLST_EXIT:
        // A routine is done; the list goes on when it returns.
        return list.ending ? NO_ERROR : ERROR_INVALID_PARAMETER;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

void DosExit(ULONG action, ULONG result)
{
    // Ending the main thread ends the process, as it did on the old system.
    if (action == EXIT_THREAD && gettid() != getpid()) {
        pthread_exit(nullptr);
    }
    RunExitListOnce(result);
    ULONG status = 0;
    {
        std::lock_guard lock(List().mutex);
        status = List().code;
    }
    if (exitStarted.exchange(true)) {
        std::fflush(nullptr);
        std::_Exit(static_cast<int>(status));
    }
    std::exit(static_cast<int>(status));
}

int ExitListSignalFd()
{
    static const int fd = InstallSignalPipe();
    return fd;
}

int ExitListInstalledSignalFd() { return signalPipe[0]; }

int ExitListTakeSignal()
{
    unsigned char number = 0;
    if (signalPipe[0] < 0 || read(signalPipe[0], &number, 1) != 1) {
        return 0;
    }
    return number;
}

bool ExitListRunningLate() { return runningLate; }
