// The pipe shell's speed through the real editor under the offscreen
// platform: `seq 1 1000000` run in the pipe shell into an empty text, timed
// from the command's Enter until the last line is in the text, against
// loading the same lines from a file.  The longest single step of the
// window thread while the output flows says how responsive it stays.
//   pipe_bench DIR [LINES]   prints "name: value" lines
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/startup.h"
#include "commands/command_id.h"
#include "commands/command_registry.h"
#include "core/editor_state.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_templates.h"
#include "resources/resource_tables.h"
#include "store/file_loading.h"
#include "store/indexer.h"
#include "store/line_index.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRatioGoal = 20.0;
std::int32_t g_lines = 1'000'000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Run {
    double seconds = 0;
    double longestStepMs = 0;
    std::int32_t lines = 0;
};
Run g_run;

std::int32_t LineCount() { return g_editor.text.lines->count.load(); }

// Runs inside the pipe-shell dialog's own loop, as a user's Enter would.
void TimeTheCommand()
{
    const HWND dialog = WinWindowFromID(HWND_DESKTOP, kPipeShellDialogId);
    const std::string command = "seq 1 " + std::to_string(g_lines);
    WinSetDlgItemText(dialog, kPipeShellBoxId, command.c_str());
    const std::int32_t before = LineCount();
    const auto start = Clock::now();
    WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(kPipeShellBoxId, CBN_ENTER), 0);
    QMSG qmsg{};
    // The echoed command and every number: the last one ends its line.
    while (LineCount() < before + g_lines + 1 && Seconds(Clock::now() - start) < 600) {
        if (!WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            continue;
        }
        const auto stepStart = Clock::now();
        WinDispatchMsg(g_editor.windows.hab, &qmsg);
        g_run.longestStepMs = std::max(g_run.longestStepMs,
                                       std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count());
    }
    g_run.seconds = Seconds(Clock::now() - start);
    g_run.lines = LineCount() - before - 1;
    WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
}

MRESULT ProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_USER) {
        TimeTheCommand();
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: pipe_bench DIR [LINES]\n");
        return 2;
    }
    if (argc > 2) {
        g_lines = std::atoi(argv[2]);
    }
    const std::string dir = argv[1];
    std::string empty = dir + "/empty.txt";
    std::ofstream(empty).close();
    const std::string numbers = dir + "/numbers.txt";
    {
        std::ofstream out(numbers, std::ios::binary);
        for (std::int32_t i = 1; i <= g_lines; ++i) {
            out << i << '\n';
        }
    }
    PlatformRegisterResources(EditorResources());
    RegisterEditorDialogTemplates();
    testhooks::ScriptMessageBoxes(true);
    std::string program = "/nonexistent/tqe";
    char* args[] = {program.data(), empty.data(), nullptr};
    int exitCode = 0;
    if (!StartEditor(2, args, &exitCode)) {
        std::fprintf(stderr, "pipe_bench: the editor did not start\n");
        return 1;
    }
    WaitForIndexer();
    WinRegisterClass(g_editor.windows.hab, "PipeBenchProbe", ProbeProc, 0, 0);
    const HWND probe = WinCreateWindow(HWND_DESKTOP, "PipeBenchProbe", nullptr, 0, 0, 0, 0, 0, HWND_DESKTOP,
                                       HWND_TOP, 0, nullptr, nullptr);
    WinPostMsg(probe, WM_USER, 0, 0);
    RunCommand(cmd::kPipeShell);
    if (g_run.lines != g_lines) {
        std::fprintf(stderr, "pipe_bench: %d lines arrived, %d expected\n", g_run.lines, g_lines);
        return 1;
    }

    const auto loadStart = Clock::now();
    OpenFileByName(numbers.c_str());
    WaitForIndexer();
    const double loadSeconds = Seconds(Clock::now() - loadStart);
    const double ratio = g_run.seconds / loadSeconds;

    std::printf("pipe_lines: %d\n", g_run.lines);
    std::printf("pipe_seconds: %.3f\n", g_run.seconds);
    std::printf("pipe_lines_per_s: %.0f\n", g_run.lines / g_run.seconds);
    std::printf("pipe_longest_step_ms: %.1f (the window thread between two looks at its queue)\n",
                g_run.longestStepMs);
    std::printf("load_same_lines_seconds: %.3f\n", loadSeconds);
    std::printf("pipe_vs_load: %.1f (goal <= %.0f: %s)\n", ratio, kRatioGoal, ratio <= kRatioGoal ? "met" : "NOT MET");
    ShutDownEditor();
    return 0;
}
