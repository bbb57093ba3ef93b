// The answer to UM_QUERYFILEPATH, by which another running copy (or this
// one) learns which file this copy edits.
#pragma once

#include <string>

#include "platform/types.h"

// The current file's full path: the name itself when it holds a directory
// separator, else the start directory, one separator and the name.
std::string CurrentFilePath();

// A new giveable and gettable shared object holding the path and its
// terminator, owned by whoever receives it; 0 after the "ShareMemError"
// diagnostic when no shared memory could be had.
MRESULT AnswerFilePathQuery();
