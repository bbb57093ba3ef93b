// STARTSESSION: the record's texts are taken whole, a [prompt] part of the
// parameters is asked for, and the program starts through the session
// start with the working directory set for it alone, so the editor's own
// current directory (and every relative name it holds) stays as it was.
#include <string>

#include "launcher/parameters_dialog.h"
#include "launcher/tqelib.h"
#include "platform/programs.h"

namespace {

constexpr ULONG kNothingStarted = 1;
// A command file left its name to the command processor's parameters.
constexpr char kCommandProcessor[] = "CMD.EXE";

std::string Text(const char* text) { return text ? text : ""; }

// Splits "prefix[prompt]rest" and asks for the prompt.  False when nothing
// is to start (the dialog failed or was cancelled).
bool CompleteParameters(std::string* parameters)
{
    const std::size_t open = parameters->find('[');
    const std::size_t close = open == std::string::npos ? open : parameters->find(']', open + 1);
    if (close == std::string::npos) {
        return true;
    }
    const std::string prefix = parameters->substr(0, open);
    const std::string rest = parameters->substr(close + 1);
    ParameterPrompt prompt;
    prompt.prompt = parameters->substr(open + 1, close - open - 1);
    prompt.current = prefix + "[...] " + rest;
    if (!AskForParameters(&prompt) || !prompt.accepted) {
        return false;
    }
    *parameters = prefix + prompt.added + " " + rest;
    return true;
}

// Each settings line becomes one name=value string of the block.
std::string DosSettingsBlock(const std::string& settings, bool dosV)
{
    std::string block = dosV ? "*DOS_MODE=DOS/V\n" : "";
    block += settings;
    std::string strings;
    std::string line;
    for (const char c : block) {
        if (c == '\n') {
            if (!line.empty()) {
                strings += line;
                strings += '\0';
            }
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) {
        strings += line;
        strings += '\0';
    }
    strings += '\0';
    return strings;
}

ULONG OpenDesktopObject(const std::string& name)
{
    const HOBJECT object = WinQueryObject(name.c_str());
    if (object != 0) {
        WinSetObjectData(object, "OPEN=DEFAULT");
    }
    return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) ULONG STARTSESSION(HAB /*hab*/, const ExternalFunction* function)
{
    if (function == nullptr) {
        return kNothingStarted;
    }
    const std::string title = Text(function->title);
    std::string program = Text(function->program);
    const std::string workingDirectory = Text(function->workingDirectory);
    std::string parameters = Text(function->parameters);
    const std::string dosSettings = Text(function->dosSettings);
    if (program.empty() && parameters.empty()) {
        return kNothingStarted;
    }
    if (program.empty()) {
        program = kCommandProcessor;
    }
    if (!(function->startOptions & kStartAsWritten) && !CompleteParameters(&parameters)) {
        return kNothingStarted;
    }
    const USHORT type = function->sessionType & static_cast<USHORT>(~kSessionDosV);
    if (type == kSessionDesktopObject) {
        return OpenDesktopObject(program);
    }

    STARTDATA start;
    start.FgBg = function->foregroundBackground;
    start.PgmTitle = title.c_str();
    start.PgmName = program.c_str();
    start.PgmInputs = parameters.c_str();
    start.SessionType = type;
    start.PgmControl = function->control;
    if (function->control & kExternalUsePosition) {
        start.InitXPos = function->x;
        start.InitYPos = function->y;
        start.InitXSize = function->width;
        start.InitYSize = function->height;
    }
    start.WorkingDirectory = workingDirectory.c_str();
    std::string dosBlock;
    if (type == kSessionDosFullScreen || type == kSessionDosWindow) {
        dosBlock = DosSettingsBlock(dosSettings, (function->sessionType & kSessionDosV) != 0);
        start.Environment = dosBlock.data();
    }
    return DosStartSession(&start, nullptr, nullptr);
}

}  // extern "C"
