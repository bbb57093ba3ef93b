// Starting processes with posix_spawn: the argument vector as given (never
// through a shell), a working directory set in the child only, extra
// environment strings, and a thread per child that reaps it.
#include "platform/system/program_start_internal.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/platform_main.h"
#include "platform/programs.h"
#include "platform/testing/test_hooks_programs.h"
#include "platform/windows/lasting.h"

// Turns a program name into a path and starts it as a child process. ResolveProgram settles the
// path, a caller puts it first in the request's argv, and Spawn checks the request before
// RealSpawn hands it to posix_spawn; a detached thread then waits for the child. While the test
// recorder is on, Spawn stores the checked request and starts nothing. The recorder's flag and
// list are guarded by its mutex.
extern char** environ;

namespace {

struct Recorder {
    std::mutex mutex;
    bool enabled = false;
    std::vector<testhooks::SpawnCall> calls;
};

Recorder& TheRecorder() { return layer::Lasting<Recorder>(); }

// The layer's own programs stand for the old system's.
const std::map<std::string, std::string>& Aliases()
{
    static const std::map<std::string, std::string> aliases{
        {"CMD.EXE", "tqe-cmd"}, {"VIEW.EXE", "tqe-view"}, {"TQE.EXE", "tqe"}};
    return aliases;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The inherited environment with the request's strings put in by name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; entry && *entry; ++entry) {
        merged.emplace_back(*entry);
    }
    for (const std::string& added : extra) {
        const std::string name = NameOf(added);
        // Dropping the old entry first leaves one value for an added name: an inherited `A=1` and
        // an added `A=2` give only `A=2`, and of two added strings with one name the later wins.
        std::erase_if(merged, [&](const std::string& e) { return NameOf(e) == name; });
        merged.push_back(added);
    }
    return merged;
}

// The pointers reach into `strings`, which must outlive them and stay unchanged. The null marks
// the end of the list for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

void ReapLater(pid_t child)
{
    // An ended child stays in the process table as a zombie until it is waited for. The exit
    // status is dropped, and the system may reuse the process id afterwards.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

APIRET RealSpawn(const layer::SpawnRequest& request, pid_t* processId)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Signals the editor ignores (a broken pipe) take their default again.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // With newSession the child leads its own session and process group, which DosKillProcess
    // needs in order to kill by group.
    posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF |
                                                             (request.newSession ? POSIX_SPAWN_SETSID : 0)));
    if (request.childInput >= 0) {
        posix_spawn_file_actions_adddup2(&actions, request.childInput, 0);
    }
    if (request.childOutput >= 0) {
        posix_spawn_file_actions_adddup2(&actions, request.childOutput, 1);
    }
    // File actions run in the order they were added, so with `quiet` the null device replaces a
    // childOutput set above.
    if (request.quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (!request.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory.c_str());
    }
    std::vector<std::string> argv = request.argv;
    std::vector<std::string> environment = MergedEnvironment(request.environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> environmentPointers = Pointers(environment);
    pid_t child = 0;
    // posix_spawn makes no PATH search, so argv[0] has to be a path already. It returns the error
    // number instead of reporting through errno.
    const int error = posix_spawn(&child, argv[0].c_str(), &actions, &attributes,
                                  argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return layer::ErrorFromErrno(error);
    }
    ReapLater(child);
    if (processId) {
        *processId = child;
    }
    return NO_ERROR;
}

}  // namespace

namespace layer {

APIRET ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_OPEN_FAILED;
    }
}

// From `/usr/bin/tqe` the part up to and including the last slash is kept, so `tqe-view` gives
// `/usr/bin/tqe-view`.
std::string ProgramBesideExecutable(const std::string& name)
{
    std::string executable;
    cp932::ToUtf8Exact(PlatformExecutablePath(), &executable);
    const std::size_t slash = executable.rfind('/');
    return slash == std::string::npos ? name : executable.substr(0, slash + 1) + name;
}

// Aliases come first and match exactly, then a name with a slash is taken as it stands, and only a
// bare name is searched for in PATH. An empty result means not found, which Spawn answers with
// ERROR_FILE_NOT_FOUND.
std::string ResolveProgram(const std::string& hostName)
{
    if (hostName.empty()) {
        return {};
    }
    const auto alias = Aliases().find(hostName);
    if (alias != Aliases().end()) {
        return ProgramBesideExecutable(alias->second);
    }
    if (hostName.find('/') != std::string::npos) {
        return hostName;
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        // An empty PATH entry, which shells read as the current directory, is skipped.
        if (directory.empty()) {
            continue;
        }
        const std::string candidate = std::string(directory) + "/" + hostName;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

APIRET Spawn(const SpawnRequest& request, pid_t* processId)
{
    if (request.argv.empty() || request.argv[0].empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (!request.workingDirectory.empty()) {
        // Checked here so that a bad directory gives ERROR_PATH_NOT_FOUND; an ENOENT from
        // posix_spawn would look like a missing program.
        struct stat info {};
        if (stat(request.workingDirectory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return ERROR_PATH_NOT_FOUND;
        }
    }
    Recorder& recorder = TheRecorder();
    {
        // The inner block releases the lock before RealSpawn runs, so starting a process holds up
        // no other user of the recorder. A recorded call reports process id 0, which
        // DosKillProcess refuses.
        std::lock_guard lock(recorder.mutex);
        if (recorder.enabled) {
            recorder.calls.push_back({request.argv, request.workingDirectory, request.environment,
                                      request.sessionType, request.control,
                                      request.foregroundBackground, request.title});
            if (processId) {
                *processId = 0;
            }
            return NO_ERROR;
        }
    }
    return RealSpawn(request, processId);
}

}  // namespace layer

namespace testhooks {

// The list is cleared on switching off too, so SpawnCalls has to be read before that.
void RecordSpawns(bool enabled)
{
    Recorder& recorder = TheRecorder();
    std::lock_guard lock(recorder.mutex);
    recorder.enabled = enabled;
    recorder.calls.clear();
}

std::vector<SpawnCall> SpawnCalls()
{
    Recorder& recorder = TheRecorder();
    std::lock_guard lock(recorder.mutex);
    return recorder.calls;
}

}  // namespace testhooks
