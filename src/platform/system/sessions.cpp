// Sessions: a window-system program starts detached; a text program starts
// in a terminal through tqe-cmd --run; a DOS program in the configured
// emulator; "chosen by the system" classifies the program first.
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/system/program_start_internal.h"

namespace {

std::string HostText(PCSZ text)
{
    std::string host;
    if (text != nullptr) {
        cp932::ToUtf8Exact(text, &host);
    }
    return host;
}

// Arguments reach the host one by one, each converted exactly.
bool HostArguments(PCSZ inputs, std::vector<std::string>* out)
{
    // On failure out keeps the arguments converted so far, so callers must give up the whole start
    // rather than use it.
    for (const std::string& argument : PlatformSplitArguments(inputs)) {
        std::string host;
        if (!cp932::ToUtf8Exact(argument, &host)) {
            return false;
        }
        out->push_back(std::move(host));
    }
    return true;
}

// "name=value\0...\0\0" in CP932.
std::vector<std::string> EnvironmentStrings(const char* block)
{
    std::vector<std::string> strings;
    if (block == nullptr) {
        return strings;
    }
    // Each step jumps over one string and its terminator, and an empty string ends the walk:
    // "A=1\0B=2\0\0" gives two entries. A block without that second zero would be read past its
    // end.
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
        strings.push_back(cp932::ToUtf8(entry));
    }
    return strings;
}

// isXterm is true only when the fallback was taken. The generic terminal may be any program, so
// InTerminal gives it no xterm options.
std::string Terminal(bool* isXterm)
{
    std::string terminal = layer::ResolveProgram("x-terminal-emulator");
    *isXterm = false;
    if (terminal.empty()) {
        terminal = layer::ResolveProgram("xterm");
        *isXterm = !terminal.empty();
    }
    return terminal;
}

// A program that cannot be named in CP932 or classified is treated as a text program, so a default
// session still gets a type that DosStartSession can start.
USHORT TypeOfProgram(const std::string& hostProgram)
{
    std::string name;
    ULONG appType = 0;
    if (!cp932::FromUtf8Exact(hostProgram, &name) || DosQueryAppType(name.c_str(), &appType) != NO_ERROR) {
        return SSF_TYPE_WINDOWABLEVIO;
    }
    // The DOS flag is tested before the low two bits, so it wins whatever those bits say.
    if (appType & FAPPTYP_DOS) {
        return SSF_TYPE_WINDOWEDVDM;
    }
    return (appType & 0x3) == FAPPTYP_WINDOWAPI ? SSF_TYPE_PM : SSF_TYPE_WINDOWABLEVIO;
}

// Text programs run in a terminal, held open after the end for flag 8.
APIRET InTerminal(layer::SpawnRequest& request, const STARTDATA& start, std::vector<std::string> program)
{
    // An invisible program needs no terminal: it becomes the command itself with its output
    // discarded, and it starts even where no terminal is installed.
    if (start.PgmControl & SSF_CONTROL_INVISIBLE) {
        request.argv = std::move(program);
        request.quiet = true;
        return NO_ERROR;
    }
    bool isXterm = false;
    const std::string terminal = Terminal(&isXterm);
    if (terminal.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    request.argv = {terminal};
    // This looks at the type the caller asked for, not at the one worked out for a default
    // session, so a classified program never opens full screen.
    if (isXterm && start.SessionType == SSF_TYPE_FULLSCREEN) {
        request.argv.push_back("-fullscreen");
    }
    if (isXterm && (start.PgmControl & SSF_CONTROL_MAXIMIZE)) {
        request.argv.push_back("-maximized");
    }
    if (isXterm && (start.PgmControl & SSF_CONTROL_MINIMIZE)) {
        request.argv.push_back("-iconic");
    }
    if (isXterm && (start.PgmControl & SSF_CONTROL_SETPOS)) {
        std::string geometry = "+";
        // InitXPos 10 and InitYPos 20 give "+10+20", a position without a size.
        geometry.append(std::to_string(start.InitXPos)).append("+").append(std::to_string(start.InitYPos));
        request.argv.push_back("-geometry");
        request.argv.push_back(geometry);
    }
    // xterm takes everything after -e as the command to run, so its own options must all be in
    // place before this line.
    request.argv.insert(request.argv.end(), {"-e", layer::ProgramBesideExecutable("tqe-cmd"), "--run"});
    // --hold is an option of tqe-cmd and has to stand between --run and the program; further back
    // it would be read as one of the program's arguments.
    if (start.PgmControl & SSF_CONTROL_NOAUTOCLOSE) {
        request.argv.push_back("--hold");
    }
    request.argv.insert(request.argv.end(), program.begin(), program.end());
    return NO_ERROR;
}

// The DOS emulator mounts the working directory as its C: and runs the
// program there.
APIRET InDosEmulator(layer::SpawnRequest& request, const STARTDATA& start,
                     const std::vector<std::string>& program, const std::string& cwd)
{
    const std::string emulator = layer::ResolveProgram("dosbox");
    if (emulator.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::string line;
    for (const std::string& part : program) {
        line += (line.empty() ? "" : " ") + part;
    }
    request.argv = {emulator, "-c", "mount c \"" + (cwd.empty() ? std::string(".") : cwd) + "\"",
                    "-c", "c:", "-c", line};
    // Only an explicit request for SSF_TYPE_VDM fills the screen; a default session classified as
    // DOS stays in a window.
    if (start.SessionType == SSF_TYPE_VDM) {
        request.argv.push_back("-fullscreen");
    }
    return NO_ERROR;
}

}  // namespace

// Resolves and converts everything first, then lets the session type decide the command line, and
// calls Spawn last, so each earlier error returns with nothing started and both output values
// untouched.
APIRET DosStartSession(const STARTDATA* start, ULONG* sessionId, PID* processId)
{
    if (start == nullptr || start->PgmName == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::string hostName;
    if (!cp932::ToUtf8Exact(start->PgmName, &hostName)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::string resolved = layer::ResolveProgram(hostName);
    if (resolved.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The resolved path comes first and the arguments follow, which is the argv order that
    // InTerminal and InDosEmulator pass on.
    std::vector<std::string> program{resolved};
    if (!HostArguments(start->PgmInputs, &program)) {
        return ERROR_FILE_NOT_FOUND;
    }
    layer::SpawnRequest request;
    request.workingDirectory = HostText(start->WorkingDirectory);
    request.environment = EnvironmentStrings(start->Environment);
    // The recorder is told the type as requested, even SSF_TYPE_DEFAULT; the worked-out type lives
    // in the local variable below.
    request.sessionType = start->SessionType;
    request.control = start->PgmControl;
    request.foregroundBackground = start->FgBg;
    request.title = HostText(start->PgmTitle);

    USHORT type = start->SessionType;
    if (type == SSF_TYPE_DEFAULT) {
        type = TypeOfProgram(resolved);
    }
    APIRET result = NO_ERROR;
    switch (type) {
    case SSF_TYPE_PM:
        // A window program needs no wrapper, so its own argv is the command.
        request.argv = std::move(program);
        break;
    case SSF_TYPE_FULLSCREEN:
    case SSF_TYPE_WINDOWABLEVIO:
        result = InTerminal(request, *start, std::move(program));
        break;
    case SSF_TYPE_VDM:
    case SSF_TYPE_WINDOWEDVDM:
        result = InDosEmulator(request, *start, program, request.workingDirectory);
        break;
    default:
        return ERROR_SMG_INVALID_SESSION_TYPE;
    }
    if (result != NO_ERROR) {
        return result;
    }
    pid_t child = 0;
    result = layer::Spawn(request, &child);
    // Both outputs are written even when Spawn fails, so callers must look at the return code
    // first. The session id is 0 in every case.
    if (sessionId) {
        *sessionId = 0;
    }
    if (processId) {
        *processId = static_cast<PID>(child);
    }
    return result;
}

APIRET DosExecPgm(PSZ failedModule, LONG failedModuleLength, ULONG flags, PCSZ argumentBlock,
                  PCSZ /*environment*/, RESULTCODES* result, PCSZ program)
{
    // Cleared before the first return, so the caller never reads stale text from the buffer,
    // whatever the outcome.
    if (failedModule && failedModuleLength > 0) {
        failedModule[0] = '\0';
    }
    std::string hostName;
    if (program == nullptr || !cp932::ToUtf8Exact(program, &hostName)) {
        return ERROR_FILE_NOT_FOUND;
    }
    // A trailing blank after the old name is part of how the block is written.
    while (!hostName.empty() && hostName.back() == ' ') {
        hostName.pop_back();
    }
    // Must follow the trimming above, because a name with blanks left at its end would be looked
    // up as a different file.
    const std::string resolved = layer::ResolveProgram(hostName);
    if (resolved.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    layer::SpawnRequest request;
    request.argv = {resolved};
    if (argumentBlock != nullptr) {
        // The block starts with the program's name as a string of its own and the arguments come
        // after its terminator: "edit\0a.txt\0" leaves "a.txt". The name is skipped because
        // argv[0] is already the resolved path.
        const char* arguments = argumentBlock + std::strlen(argumentBlock) + 1;
        if (!HostArguments(arguments, &request.argv)) {
            return ERROR_FILE_NOT_FOUND;
        }
    }
    // Replaces the request's default of true: only a background start is detached from the
    // editor's session.
    request.newSession = (flags & EXEC_BACKGROUND) != 0;
    pid_t child = 0;
    const APIRET error = layer::Spawn(request, &child);
    // codeResult carries the child's process id as Spawn stored it, or 0 when it stored none.
    if (result) {
        result->codeResult = static_cast<ULONG>(child);
    }
    return error;
}
