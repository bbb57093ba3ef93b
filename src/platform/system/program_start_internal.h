// The one place where the layer starts processes: every program call builds
// a request and hands it here, where the spawn recorder can take it instead.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/types.h"

namespace layer {

struct SpawnRequest {
    std::vector<std::string> argv;         // host form; argv[0] the resolved program
    std::string workingDirectory;          // host form; empty: the caller's
    std::vector<std::string> environment;  // added to (or replacing) the inherited strings
    bool newSession = true;                // detached from the editor's session
    bool quiet = false;                    // standard output and error to /dev/null
    int childInput = -1;                   // descriptors that become the child's 0 and 1
    int childOutput = -1;
    USHORT sessionType = 0;                // what the recorder reports
    USHORT control = 0;
    USHORT foregroundBackground = 0;
    std::string title;
};

// Starts the process (or records it); the child is reaped by the layer.
// 0, or an error code from the host's errno.
APIRET Spawn(const SpawnRequest& request, pid_t* processId);

// The host path of a program name: the layer's own programs for their old
// names, a name with '/' as it stands, else the first match along PATH.
// Empty when there is none.
std::string ResolveProgram(const std::string& hostName);

// A program installed beside the running executable.
std::string ProgramBesideExecutable(const std::string& name);

APIRET ErrorFromErrno(int error);

}  // namespace layer
