// Control-program calls on POSIX: current disk and directory, environment,
// sleep, beep and threads.  Names cross the host boundary as UTF-8.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/windows/lasting.h"
#include "platform/testing/test_hooks_internal.h"

namespace {

constexpr APIRET ERROR_MAX_THRDS_REACHED = 164;
constexpr APIRET ERROR_THREAD_NOT_TERMINATED = 294;
constexpr APIRET ERROR_INVALID_THREADID = 309;

// Thread stacks asked for by the design (4096 bytes) are below what the host
// needs to run anything.
constexpr std::size_t kLeastThreadStack = 256 * 1024;

APIRET PathError(int error) { return error == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND; }

// Threads are detached; waiting goes through this table, so a thread nobody
// waits for leaves nothing behind.
struct ThreadTable {
    std::mutex mutex;
    std::condition_variable threadEnded;
    TID nextTid = 1;
    std::set<TID> running;
};

ThreadTable& Threads()
{
    static ThreadTable& table = *new ThreadTable;  // outlives threads still running at exit
    return table;
}

struct ThreadStart {
    TID tid;
    PFNTHREAD function;
    std::uintptr_t argument;
};

// Marks the thread ended however it leaves (also DosExit(EXIT_THREAD)).
struct EndOfThread {
    TID tid;
    ~EndOfThread()
    {
        ThreadTable& table = Threads();
        std::lock_guard lock(table.mutex);
        table.running.erase(tid);
        table.threadEnded.notify_all();
    }
};

void* RunThread(void* startData)
{
    const ThreadStart start = *static_cast<ThreadStart*>(startData);
    delete static_cast<ThreadStart*>(startData);
    const EndOfThread end{start.tid};
    start.function(start.argument);
    return nullptr;
}

std::size_t StackSize(ULONG asked)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = std::max<std::size_t>(asked, kLeastThreadStack);
    return (size + page - 1) / page * page;
}

}  // namespace

APIRET DosQueryCurrentDisk(ULONG* diskNumber, ULONG* logicalDriveMap)
{
    if (diskNumber) {
        *diskNumber = 0;
    }
    if (logicalDriveMap) {
        *logicalDriveMap = 0;
    }
    return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG /*diskNumber*/, PSZ buffer, ULONG* bufferLength)
{
    if (buffer == nullptr || bufferLength == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    std::string directory;
    // A directory with no exact CP932 name could not be named back.
    const bool named = cwd && cp932::FromUtf8Exact(cwd.get(), &directory);
    const ULONG needed = static_cast<ULONG>(directory.size() + 1);
    if (*bufferLength < needed) {
        *bufferLength = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memcpy(buffer, directory.c_str(), needed);
    return named ? NO_ERROR : ERROR_PATH_NOT_FOUND;
}

APIRET DosSetCurrentDir(PCSZ directory)
{
    std::string hostPath;
    if (directory == nullptr || !cp932::ToUtf8Exact(directory, &hostPath)) {
        return ERROR_PATH_NOT_FOUND;
    }
    return chdir(hostPath.c_str()) == 0 ? NO_ERROR : PathError(errno);
}

APIRET DosScanEnv(PCSZ name, PCSZ* value)
{
    std::string hostName;
    if (name == nullptr || value == nullptr || !cp932::ToUtf8Exact(name, &hostName)) {
        return ERROR_ENVVAR_NOT_FOUND;
    }
    const char* hostValue = std::getenv(hostName.c_str());
    if (hostValue == nullptr) {
        return ERROR_ENVVAR_NOT_FOUND;
    }
    // Every value handed out stays valid, even after the variable changes,
    // and the exit list may still ask after the statics are gone.
    struct Values {
        std::mutex mutex;
        std::set<std::string> held;
    };
    Values& values = layer::Lasting<Values>();
    std::lock_guard lock(values.mutex);
    *value = values.held.insert(cp932::FromUtf8(hostValue)).first->c_str();
    return NO_ERROR;
}

APIRET DosSleep(ULONG milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return NO_ERROR;
    }
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return NO_ERROR;
}

// No tone generator on the host: a terminal bell, where there is a terminal.
APIRET DosBeep(ULONG /*frequency*/, ULONG /*duration*/)
{
    testhooks::internal::CountBeep();
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
    return NO_ERROR;
}

APIRET DosCreateThread(TID* tid, PFNTHREAD function, std::uintptr_t argument, ULONG /*flags*/,
                       ULONG stackSize)
{
    if (tid == nullptr || function == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    ThreadTable& table = Threads();
    TID newTid = 0;
    {
        std::lock_guard lock(table.mutex);
        newTid = table.nextTid++;
        table.running.insert(newTid);
    }
    *tid = newTid;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, StackSize(stackSize));
    auto* start = new ThreadStart{newTid, function, argument};
    pthread_t thread;
    const int rc = pthread_create(&thread, &attributes, &RunThread, start);
    pthread_attr_destroy(&attributes);
    if (rc != 0) {
        delete start;
        std::lock_guard lock(table.mutex);
        table.running.erase(newTid);
        return rc == EAGAIN ? ERROR_MAX_THRDS_REACHED : ERROR_NOT_ENOUGH_MEMORY;
    }
    return NO_ERROR;
}

// A thread that has already ended counts as waited for.
APIRET DosWaitThread(TID* tid, ULONG option)
{
    ThreadTable& table = Threads();
    std::unique_lock lock(table.mutex);
    if (tid == nullptr || *tid == 0 || *tid >= table.nextTid) {
        return ERROR_INVALID_THREADID;
    }
    const TID waited = *tid;
    const auto ended = [&] { return table.running.count(waited) == 0; };
    if (option == DCWW_NOWAIT) {
        return ended() ? NO_ERROR : ERROR_THREAD_NOT_TERMINATED;
    }
    table.threadEnded.wait(lock, ended);
    return NO_ERROR;
}
