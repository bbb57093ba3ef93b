// Search and navigation on a large text, through the real editor under the
// offscreen platform: the search dialog's result-list scan and the function
// list's scan against grep -c on the same file, a replace in 30,000 selected
// result lines, and bracket matching over 100,000 lines.
//   search_bench FILE   prints one "name: value" line per figure
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../tests/app/dialog_probe.h"
#include "app/dialog_dispatch.h"
#include "app/startup.h"
#include "core/editor_state.h"
#include "editing/line_edits.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_templates.h"
#include "resources/resource_tables.h"
#include "search/bracket_match.h"
#include "search/function_list.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/view_geometry.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;
// Four words of the generated program lines in a row: a few lines hold them.
constexpr char kRareString[] = "return static const char ";
// In most program lines: the result list fills up to its limit.
constexpr char kCommonString[] = "index";
constexpr std::int32_t kBracketSpan = 100000;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        std::fprintf(stderr, "search_bench: a figure was not taken\n");
        std::exit(1);
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// grep's answer goes to a file: with its output on /dev/null grep stops at
// the first match.
void RunTool(std::vector<std::string> args, const std::string& output)
{
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string locale = "LC_ALL=C";
    std::string path = std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    std::vector<char*> envp = {locale.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void Settle()
{
    QMSG qmsg{};
    while (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(g_editor.windows.hab, &qmsg);
    }
}

SHORT ToList(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dialog, kSearchResultListId, msg, mp1, mp2)));
}

void Search(HWND dialog, const char* needle)
{
    WinSetDlgItemText(dialog, kSearchStringBoxId, needle);
    WinSendDlgItemMsg(dialog, DID_OK, BM_CLICK, 0, 0);
}

void Print(const char* name, double ours, double theirs, const char* what)
{
    std::printf("%s: %.2f (tessera %.1f ms, grep -c %.1f ms; %s)\n", name, ours / theirs, ours, theirs, what);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: search_bench FILE\n");
        return 2;
    }
    PlatformRegisterResources(EditorResources());
    RegisterEditorDialogTemplates();
    testhooks::ScriptMessageBoxes(true);  // the full result list's message is a figure, not a box
    std::string program = "/nonexistent/tqe";
    std::string file = argv[1];
    char* args[] = {program.data(), file.data(), nullptr};
    int exitCode = 0;
    if (!StartEditor(2, args, &exitCode)) {
        std::fprintf(stderr, "search_bench: the editor did not start\n");
        return 1;
    }
    WaitForIndexer();
    Settle();
    const std::int32_t lines = g_editor.text.lines->count.load();
    DialogProbe probe;
    probe.Create(g_editor.windows.hab);

    std::vector<double> grep, search, functions;
    int found = 0;
    int definitions = 0;
    const std::string grepOutput = file + ".grep";
    RunTool({"grep", "-c", kRareString, file}, grepOutput);  // into the page cache
    for (int round = 0; round < kRounds; ++round) {
        grep.push_back(Milliseconds([&] { RunTool({"grep", "-c", kRareString, file}, grepOutput); }));
        probe.WhileOpen(kSearchDialogId, [&](HWND dialog) {
            search.push_back(Milliseconds([&] { Search(dialog, kRareString); }));
            found = ToList(dialog, LM_QUERYITEMCOUNT);
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        });
        RunDialog(2314);
        functions.push_back(Milliseconds([&] {
            definitions = 0;
            ForEachFunctionDefinition(
                *g_editor.text.lines, [&](std::int32_t) { return ++definitions > 0; }, [] { return false; });
        }));
    }
    unlink(grepOutput.c_str());
    const double grepMs = Median(grep);
    Print("search_vs_grep", Median(search), grepMs, (std::to_string(found) + " lines found").c_str());
    Print("function_list_vs_grep", Median(functions), grepMs,
          (std::to_string(definitions) + " definitions in " + std::to_string(lines) + " lines").c_str());

    double select = 0;
    double replace = 0;
    SHORT listed = 0;
    int selected = 0;
    probe.WhileOpen(kSearchDialogId, [&](HWND dialog) {
        Search(dialog, kCommonString);
        listed = ToList(dialog, LM_QUERYITEMCOUNT);
        // Select all: the whole full list, more than the 30,000 asked for.
        select = Milliseconds([&] { WinSendDlgItemMsg(dialog, kSelectAllButtonId, BM_CLICK, 0, 0); });
        selected = 0;
        for (SHORT i = ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)); i != LIT_NONE;
             i = ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(i))) {
            ++selected;
        }
        WinSetDlgItemText(dialog, kReplacementFieldId, "INDEX");
        replace = Milliseconds([&] { WinSendDlgItemMsg(dialog, kReplaceButtonId, BM_CLICK, 0, 0); });
        WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
    });
    RunDialog(2314);
    std::fflush(stdout);
    std::printf("replace_30k_ms: %.1f (%d of %d listed lines, selected by select all in %.1f ms)\n", replace,
                selected, listed, select);

    // Square brackets occur in the generated text only as second bytes.
    const std::int32_t first = lines / 3;
    StoreLine(first, "[");
    StoreLine(first + kBracketSpan, "]");
    g_editor.view.topLine = first;
    g_editor.view.cursorRow = 0;
    g_editor.view.leftColumn = 0;
    g_editor.view.cursorColumn = 0;
    EnterLine();
    const double bracket = Milliseconds([] { MatchBracket(); });
    std::printf("bracket_100k_ms: %.1f (to line %d from line %d)\n", bracket, CurrentLineIndex() + 1, first + 1);
    ShutDownEditor();
    return 0;
}
