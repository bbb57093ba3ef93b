// Finding files by name: whether a normal file exists (DosFindFirst with one
// exact name, no wildcards) and the first directory of a list that holds a
// file (DosSearchPath).  Names and lists are CP932; lists are separated by
// ':' as the host's are.
#pragma once

#include "platform/types.h"

using HDIR = ULONG;
inline constexpr HDIR HDIR_SYSTEM = 1;
inline constexpr HDIR HDIR_CREATE = 0xFFFFFFFF;

inline constexpr APIRET ERROR_NO_MORE_FILES = 18;

// What DosFindFirst reports of the file found.
struct FILEFINDBUF3 {
    ULONG cbFile;
    ULONG cbFileAlloc;
    ULONG attrFile;
    UCHAR cchName;
    CHAR achName[256];  // the name without its directory, CP932
};

// Finds the normal file `name` (FILE_NORMAL attributes, FIL_STANDARD
// information); ERROR_NO_MORE_FILES when there is none.  `buffer` may be
// null when only the answer matters.
APIRET DosFindFirst(PCSZ name, HDIR* dir, ULONG attributes, FILEFINDBUF3* buffer, ULONG bufferLength,
                    ULONG* count, ULONG infoLevel);
APIRET DosFindClose(HDIR dir);

// SEARCH_ENVIRONMENT: `path` names an environment variable holding the list.
// SEARCH_CUR_DIRECTORY: the current directory is searched first.
inline constexpr ULONG SEARCH_PATH = 0x0000;
inline constexpr ULONG SEARCH_CUR_DIRECTORY = 0x0001;
inline constexpr ULONG SEARCH_ENVIRONMENT = 0x0002;

// Puts into `result` the name of the first normal file `name` in the
// directories of `path` (empty elements skipped), each joined to the name
// with exactly one separator.  ERROR_FILE_NOT_FOUND when no directory holds
// it, ERROR_ENVVAR_NOT_FOUND for an unset variable, ERROR_BUFFER_OVERFLOW
// when the name does not fit `resultLength` (terminator included).
APIRET DosSearchPath(ULONG control, PCSZ path, PCSZ name, PSZ result, ULONG resultLength);
