// The entry wrapper: argv[0] becomes the executable's real full path, so a
// program started by a bare name through PATH still finds the files kept
// beside it, and every argument is handed on as CP932.
#include "platform/platform_main.h"

#include <climits>
#include <cstdlib>
#include <string>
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

}  // namespace

std::string PlatformExecutablePath() { return ToProgramText(ExecutablePathUtf8()); }

int PlatformMain(int argc, char** argv, int (*programMain)(int argc, char** argv))
{
    // Qt keeps the original (UTF-8) arguments; the program gets CP932 ones.
    layer::KeepArguments(argc, argv);
    static std::vector<std::string> converted;
    converted.clear();
    const std::string executable = ExecutablePathUtf8();
    converted.push_back(ToProgramText(!executable.empty() ? executable : (argc > 0 ? argv[0] : "")));
    for (int i = 1; i < argc; ++i) {
        converted.push_back(ToProgramText(argv[i]));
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
    return result;
}
