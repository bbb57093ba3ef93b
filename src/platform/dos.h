// The control-program calls of the layer: memory objects and their
// sub-allocation, current directory, exit list, process exit, beep, sleep,
// threads and the environment.  Names are CP932 bytes; the layer converts
// them to the file system's encoding at the call.
#pragma once

#include "platform/types.h"

// Error codes: callers test zero against non-zero only.
inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr APIRET ERROR_INVALID_ADDRESS = 487;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
inline constexpr APIRET ERROR_ENVVAR_NOT_FOUND = 203;
inline constexpr APIRET ERROR_DOSSUB_NOMEM = 310;
inline constexpr APIRET ERROR_DOSSUB_BADBLOCK = 312;

// Memory object flags.
inline constexpr ULONG PAG_READ = 0x0001;
inline constexpr ULONG PAG_WRITE = 0x0002;
inline constexpr ULONG PAG_EXECUTE = 0x0004;
inline constexpr ULONG PAG_COMMIT = 0x0010;
inline constexpr ULONG OBJ_GIVEABLE = 0x0200;
inline constexpr ULONG OBJ_GETTABLE = 0x0100;
inline constexpr ULONG DOSSUB_INIT = 0x0001;
inline constexpr ULONG DOSSUB_GROW = 0x0002;
inline constexpr ULONG DOSSUB_SPARSE_OBJ = 0x0004;
inline constexpr ULONG DOSSUB_SERIALIZE = 0x0008;

// Memory objects are reserved address space whose pages are committed when
// first touched and read as zeros then.
APIRET DosAllocMem(void** base, ULONG size, ULONG flags);
APIRET DosFreeMem(void* base);
// Sub-allocation inside an object: blocks are multiples of 8 bytes, found
// first fit; freeing hands whole free pages back to the system.
APIRET DosSubSetMem(void* base, ULONG flags, ULONG size);
APIRET DosSubAllocMem(void* base, void** block, ULONG size);
APIRET DosSubFreeMem(void* base, void* block, ULONG size);
APIRET DosSubUnsetMem(void* base);

// Current disk and directory.  The host has no drives: the disk answer is
// 0 with an empty map; the directory is the absolute host path.
APIRET DosQueryCurrentDisk(ULONG* diskNumber, ULONG* logicalDriveMap);
APIRET DosQueryCurrentDir(ULONG diskNumber, PSZ buffer, ULONG* bufferLength);
APIRET DosSetCurrentDir(PCSZ directory);

// Exit list: routines run once, in order, on every end of the process.
using PFNEXITLIST = void (*)(ULONG terminationCode);
inline constexpr ULONG EXLST_ADD = 1;
inline constexpr ULONG EXLST_REMOVE = 2;
inline constexpr ULONG EXLST_EXIT = 3;
inline constexpr ULONG EXIT_THREAD = 0;
inline constexpr ULONG EXIT_PROCESS = 1;
APIRET DosExitList(ULONG order, PFNEXITLIST routine);
[[noreturn]] void DosExit(ULONG action, ULONG result);

APIRET DosBeep(ULONG frequency, ULONG duration);
APIRET DosSleep(ULONG milliseconds);

// Threads.
// The argument is pointer-sized, so a thread may be handed a record.
using PFNTHREAD = void (*)(std::uintptr_t argument);
inline constexpr ULONG CREATE_READY = 0;
inline constexpr ULONG DCWW_WAIT = 0;
inline constexpr ULONG DCWW_NOWAIT = 1;
APIRET DosCreateThread(TID* tid, PFNTHREAD function, std::uintptr_t argument, ULONG flags,
                       ULONG stackSize);
APIRET DosWaitThread(TID* tid, ULONG option);

// Environment values, converted to CP932.  The pointer stays valid until the
// process ends.
APIRET DosScanEnv(PCSZ name, PCSZ* value);

// A host path separator, used wherever the design joins, splits or tests
// paths with a separator.
inline constexpr char PATH_SEPARATOR = '/';
