// Program-start hooks for tests: the spawn recorder.  While it records,
// DosExecPgm, DosStartSession and WinSetObjectData start nothing; each
// would-be start is recorded as the host would have seen it.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace testhooks {

struct SpawnCall {
    std::vector<std::string> argv;         // host form (UTF-8), argv[0] the resolved program
    std::string workingDirectory;          // host form; empty when inherited
    std::vector<std::string> environment;  // "name=value" strings added to the inherited ones
    USHORT sessionType = 0;                // as asked (0 for DosExecPgm and desktop objects)
    USHORT control = 0;                    // PgmControl
    USHORT foregroundBackground = 0;
    std::string title;                     // host form
};

// Turns the recorder on or off; turning it on forgets earlier records.
void RecordSpawns(bool enabled);
std::vector<SpawnCall> SpawnCalls();

}  // namespace testhooks
