// Starting other programs: sessions of their own (DosStartSession),
// desktop objects opened with their default application, and what kind of
// program a file is.  Program names and arguments are CP932; the layer
// converts them at the call.  No shell ever sees an argument: the argument
// text is split by the old C-runtime rules into the argument vector.
//
// Names: one holding '/' is a host path; any other is looked up along PATH,
// exactly as written.  CMD.EXE, VIEW.EXE and TQE.EXE stand for the layer's
// own programs beside the editor (tqe-cmd, tqe-view, tqe).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Session types.  Bit 15 (DOS/V) is the caller's and is cleared before the
// call.
inline constexpr USHORT SSF_TYPE_DEFAULT = 0;
inline constexpr USHORT SSF_TYPE_FULLSCREEN = 1;
inline constexpr USHORT SSF_TYPE_WINDOWABLEVIO = 2;
inline constexpr USHORT SSF_TYPE_PM = 3;
inline constexpr USHORT SSF_TYPE_VDM = 4;
inline constexpr USHORT SSF_TYPE_WINDOWEDVDM = 7;

// Session control flags (PgmControl).
inline constexpr USHORT SSF_CONTROL_INVISIBLE = 0x0001;
inline constexpr USHORT SSF_CONTROL_MAXIMIZE = 0x0002;
inline constexpr USHORT SSF_CONTROL_MINIMIZE = 0x0004;
inline constexpr USHORT SSF_CONTROL_NOAUTOCLOSE = 0x0008;
inline constexpr USHORT SSF_CONTROL_SETPOS = 0x8000;

inline constexpr USHORT SSF_FGBG_BACK = 0x0001;
inline constexpr USHORT SSF_INHERTOPT_PARENT = 1;
inline constexpr USHORT SSF_RELATED_INDEPENDENT = 0;

inline constexpr APIRET ERROR_SMG_INVALID_SESSION_TYPE = 460;
inline constexpr APIRET ERROR_SMG_START_FAILED = 461;

// The session start record.  Fields the layer does not use are absent;
// `Length` is 60 whatever the host's size of the record is.
struct STARTDATA {
    USHORT Length = 60;
    USHORT Related = SSF_RELATED_INDEPENDENT;
    USHORT FgBg = 0;
    PCSZ PgmTitle = nullptr;
    PCSZ PgmName = nullptr;
    PCSZ PgmInputs = nullptr;     // the argument text, split without a shell
    const char* Environment = nullptr;  // "name=value\0...\0\0" added to the inherited environment
    USHORT InheritOpt = SSF_INHERTOPT_PARENT;
    USHORT SessionType = SSF_TYPE_DEFAULT;
    USHORT PgmControl = 0;
    USHORT InitXPos = 0;
    USHORT InitYPos = 0;
    USHORT InitXSize = 0;
    USHORT InitYSize = 0;
    // The layer's own: the directory the program starts in, set in the new
    // process only (the caller's stays as it is); null or empty inherits it.
    PCSZ WorkingDirectory = nullptr;
};

// Starts the program and returns at once; the session and process ids are
// not kept (both may be null).  ERROR_FILE_NOT_FOUND when the program or
// the working directory is missing; nothing starts on any error.
APIRET DosStartSession(const STARTDATA* start, ULONG* sessionId, PID* processId);

// Starts `program` with the argument block "name\0arguments\0\0" (the
// arguments split by the old rules), returning at once.  EXEC_BACKGROUND
// detaches it into a session of its own.  The child inherits the
// environment and the standard handles as they are at the call.
inline constexpr ULONG EXEC_ASYNC = 1;
inline constexpr ULONG EXEC_BACKGROUND = 4;
struct RESULTCODES {
    ULONG codeTerminate = 0;
    ULONG codeResult = 0;  // the process id of the started program
};
APIRET DosExecPgm(PSZ failedModule, LONG failedModuleLength, ULONG flags, PCSZ argumentBlock,
                  PCSZ environment, RESULTCODES* result, PCSZ program);

// What kind of program a file is.
inline constexpr ULONG FAPPTYP_NOTWINDOWCOMPAT = 0x0001;
inline constexpr ULONG FAPPTYP_WINDOWCOMPAT = 0x0002;
inline constexpr ULONG FAPPTYP_WINDOWAPI = 0x0003;
inline constexpr ULONG FAPPTYP_DOS = 0x0020;
// A window-system program (an ELF naming a toolkit or display library, a
// desktop launcher), a text program (another ELF, a "#!" script) or a DOS
// program ("MZ"); an error for anything else.
APIRET DosQueryAppType(PCSZ name, ULONG* type);

// Desktop objects: a handle for an existing host path or a desktop id
// (<WP_DESKTOP>: the user's desktop folder; <WP_DRIVES>: the root), 0 when
// there is none; "OPEN=DEFAULT" opens it with its default application.
using HOBJECT = ULONG;
HOBJECT WinQueryObject(PCSZ name);
BOOL WinSetObjectData(HOBJECT object, PCSZ setup);

// The argument vector the old C-runtime rules make of `text`: blanks
// separate; double quotes group; 2n backslashes and a quote give n
// backslashes and the quote toggles grouping; 2n+1 backslashes and a quote
// give n backslashes and a literal quote; other backslashes are literal.
std::vector<std::string> PlatformSplitArguments(PCSZ text);
// One argument written so that PlatformSplitArguments gives it back whole.
std::string PlatformQuoteArgument(const std::string& argument);

// An anonymous pipe: bytes written to `write` come out of `read`.  Both
// ends close on exec, so a child gets only the ends given to it below.
APIRET DosCreatePipe(HFILE* read, HFILE* write, ULONG size);

// Starts `program` as DosExecPgm (EXEC_BACKGROUND) does, with
// `childInput` and `childOutput` as the child's standard input and output
// (its standard error stays the editor's); the caller's own standard
// handles are not touched.
APIRET PlatformExecPiped(PCSZ program, PCSZ arguments, HFILE childInput, HFILE childOutput, PID* processId);

// Ends a program started above together with everything it started.
inline constexpr ULONG DKP_PROCESSTREE = 0;
APIRET DosKillProcess(ULONG action, PID processId);
