// The entry wrapper: argv[0] becomes the executable's real full path, so a
// program started by a bare name through PATH still finds the files kept
// beside it, and every argument is handed on as CP932.  Qt is given the
// program's name only.
#include "platform/platform_main.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/application.h"
#include "platform/cp932.h"
#include "platform/system/exit_list_internal.h"

namespace {

std::string ExecutablePathUtf8()
{
    char resolved[PATH_MAX];
    return realpath("/proc/self/exe", resolved) != nullptr ? resolved : "";
}

// A name with no exact CP932 form is handed on as its own bytes: it then
// names no file, and opening it fails visibly instead of a look-alike name
// opening another file.
std::string ToProgramText(const std::string& utf8)
{
    std::string text;
    return cp932::FromUtf8Exact(utf8, &text) ? text : utf8;
}

// Which of the program's arguments had an exact CP932 form.
std::vector<bool>& ExactArguments()
{
    static std::vector<bool> exact;
    return exact;
}

}  // namespace

std::string PlatformExecutablePath() { return ToProgramText(ExecutablePathUtf8()); }

bool PlatformArgumentHasCp932Form(int index)
{
    const std::vector<bool>& exact = ExactArguments();
    return index < 0 || static_cast<std::size_t>(index) >= exact.size() || exact[index];
}

int PlatformMain(int argc, char** argv, int (*programMain)(int argc, char** argv))
{
    layer::KeepProgramName(argc > 0 ? argv[0] : nullptr);
    static std::vector<std::string> converted;
    converted.clear();
    ExactArguments().assign(1, true);
    const std::string executable = ExecutablePathUtf8();
    converted.push_back(ToProgramText(!executable.empty() ? executable : (argc > 0 ? argv[0] : "")));
    const int first = argc > 1 && std::string_view(argv[1]) == "--" ? 2 : 1;
    for (int i = first; i < argc; ++i) {
        std::string text;
        const bool exact = cp932::FromUtf8Exact(argv[i], &text);
        converted.push_back(exact ? text : std::string());
        ExactArguments().push_back(exact);
    }
    static std::vector<char*> programArgv;
    programArgv.clear();
    for (std::string& argument : converted) {
        programArgv.push_back(argument.data());
    }
    programArgv.push_back(nullptr);
    const int result = programMain(static_cast<int>(converted.size()), programArgv.data());
    // The exit list runs here, while every table it may touch still exists
    // (the atexit fallback runs after static objects are gone).
    RunExitListOnce(static_cast<ULONG>(result));
    // The arguments were this run's: a program started again in the same
    // process (without the wrapper) must not see them.
    ExactArguments().clear();
    return result;
}
