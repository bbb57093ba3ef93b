// Pipes and children that talk through them.  The ends stay close-on-exec
// in the editor; posix_spawn hands the child its two ends as descriptors 0
// and 1 in the child alone.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/system/file_handles_internal.h"
#include "platform/system/program_start_internal.h"

APIRET DosCreatePipe(HFILE* read, HFILE* write, ULONG size)
{
    // A write to a pipe whose reader has gone fails with an error instead
    // of ending the editor (children get the default back, see Spawn).
    signal(SIGPIPE, SIG_IGN);
    int ends[2] = {-1, -1};
    if (read == nullptr || write == nullptr || pipe2(ends, O_CLOEXEC) != 0) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (size > 0) {
        fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(size));
    }
    *read = RegisterFile(std::make_shared<FileRecord>(ends[0], false));
    *write = RegisterFile(std::make_shared<FileRecord>(ends[1], false));
    return NO_ERROR;
}

APIRET PlatformExecPiped(PCSZ program, PCSZ arguments, HFILE childInput, HFILE childOutput, PID* processId)
{
    std::string hostName;
    if (program == nullptr || !cp932::ToUtf8Exact(program, &hostName)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::shared_ptr<FileRecord> input = FindFile(childInput);
    const std::shared_ptr<FileRecord> output = FindFile(childOutput);
    if (input == nullptr || output == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    layer::SpawnRequest request;
    request.argv = {layer::ResolveProgram(hostName)};
    for (const std::string& argument : PlatformSplitArguments(arguments)) {
        std::string host;
        if (!cp932::ToUtf8Exact(argument, &host)) {
            return ERROR_FILE_NOT_FOUND;
        }
        request.argv.push_back(host);
    }
    request.childInput = input->fd;
    request.childOutput = output->fd;
    pid_t child = 0;
    const APIRET result = layer::Spawn(request, &child);
    if (processId) {
        *processId = static_cast<PID>(child);
    }
    return result;
}

APIRET DosKillProcess(ULONG /*action*/, PID processId)
{
    // The child leads a session of its own: its process group goes with it.
    if (processId == 0 || kill(-static_cast<pid_t>(processId), SIGKILL) != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    return NO_ERROR;
}
