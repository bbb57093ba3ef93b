#include "search/new_copy.h"

#include "core/editor_state.h"
#include "launcher/tqelib.h"
#include "platform/programs.h"

namespace {

// The editor itself, which the layer finds beside the running program.
constexpr char kEditorProgram[] = "TQE.EXE";

}  // namespace

void StartNewCopy(const std::string& path, std::int32_t line, std::int32_t column)
{
    std::string program = kEditorProgram;
    std::string parameters =
        PlatformQuoteArgument(path) + " " + std::to_string(line) + ":" + std::to_string(column);
    std::string directory = g_editor.paths.startDirectory;
    ExternalFunction function;
    function.sessionType = kSessionWindowProgram;
    function.startOptions = kStartAsWritten;  // the path is not a prompt to fill in
    function.program = program.data();
    function.parameters = parameters.data();
    function.workingDirectory = directory.data();
    STARTSESSION(g_editor.windows.hab, &function);
}
