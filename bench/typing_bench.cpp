// Typing latency through the real editor under the offscreen platform: the
// time from a key event delivered to the edit window until every message it
// caused, the repaint of the window included, has run.  Typing a character,
// Backspace, Enter, delete line and paste line, each at the first line, the
// middle and the end of a text of 10,000,000 lines; then one paste of
// 1,000,000 lines from the clipboard into the middle.
//   typing_bench DIR [LINES [PASTED]]   writes its text into DIR, prints
//   "name: value" lines; LINES and PASTED change the two counts
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/command_id.h"
#include "commands/key_maps.h"
#include "core/editor_state.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_clipboard.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/indexer.h"
#include "store/line_index.h"
#include "view/go_to_line.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int32_t g_lines = 10'000'000;
std::int32_t g_pastedLines = 1'000'000;
constexpr int kStrokes = 40;
constexpr double kMeanGoalMs = 2.0;
constexpr double kWorstGoalMs = 16.0;

bool WriteLines(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    char line[32];
    for (std::int32_t i = 0; i < g_lines && out; ++i) {
        const int n = std::snprintf(line, sizeof line, "line %08d\r\n", i);
        out.write(line, n);
    }
    return static_cast<bool>(out);
}

void Settle()
{
    QMSG qmsg{};
    while (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(g_editor.windows.hab, &qmsg);
    }
}

// One key pressed and released, and everything it caused run; milliseconds.
double Stroke(const std::string& keys, const std::string& text = "")
{
    const auto start = Clock::now();
    testhooks::SendKey(g_editor.windows.edit, {keys, text, false});
    testhooks::SendKey(g_editor.windows.edit, {keys, text, true});
    Settle();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Operation {
    const char* name;
    const char* keys;
    const char* text;
};
// Delete line and paste line have no default keys: the bench binds them.
constexpr Operation kOperations[] = {
    {"char", "", "a"},
    {"backspace", "Backspace", ""},
    {"enter", "Return", ""},
    {"delete_line", "Ctrl+Y", ""},
    {"paste_line", "Ctrl+U", ""},
};

struct Place {
    const char* name;
    std::int32_t line;
};

bool g_goalMet = true;

void MeasureAt(const Place& place)
{
    GoToLine(place.line, 4);
    Settle();
    for (const Operation& op : kOperations) {
        std::vector<double> times;
        for (int i = 0; i < kStrokes; ++i) {
            times.push_back(Stroke(op.keys, op.text));
        }
        double sum = 0;
        for (double t : times) {
            sum += t;
        }
        const double mean = sum / static_cast<double>(times.size());
        const double worst = *std::max_element(times.begin(), times.end());
        g_goalMet = g_goalMet && mean < kMeanGoalMs && worst < kWorstGoalMs;
        std::printf("latency_%s_%s: mean %.3f ms, worst %.3f ms\n", op.name, place.name, mean, worst);
    }
}

void MeasurePaste()
{
    std::string lines;
    for (std::int32_t i = 0; i < g_pastedLines; ++i) {
        lines += "pasted " + std::to_string(i) + " 貼り付けた行\n";
    }
    testhooks::SetHostClipboardText(lines);
    const std::int32_t before = g_editor.text.lines->count.load();
    GoToLine(before / 2, 0);
    Settle();
    const double ms = Stroke("Shift+Ins");
    const std::int32_t added = g_editor.text.lines->count.load() - before;
    std::printf("paste_1m_lines: %.0f ms (%d lines added%s)\n", ms, added,
                added == g_pastedLines ? "" : ", NOT ALL");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: typing_bench DIR [LINES [PASTED]]\n");
        return 2;
    }
    if (argc > 2) {
        g_lines = std::atoi(argv[2]);
    }
    if (argc > 3) {
        g_pastedLines = std::atoi(argv[3]);
    }
    std::string file = std::string(argv[1]) + "/typing.txt";
    if (!WriteLines(file)) {
        std::fprintf(stderr, "typing_bench: cannot write %s\n", file.c_str());
        return 1;
    }
    PlatformRegisterResources(EditorResources());
    testhooks::ScriptMessageBoxes(true);
    std::string program = "/nonexistent/tqe";
    char* args[] = {program.data(), file.data(), nullptr};
    int exitCode = 0;
    if (!StartEditor(2, args, &exitCode)) {
        std::fprintf(stderr, "typing_bench: the editor did not start\n");
        return 1;
    }
    WaitForIndexer();
    Settle();
    for (char key : {'y', 'Y'}) {
        BindKey(g_keyMaps.ctrlCharacters, static_cast<std::uint8_t>(key), cmd::kDeleteLine);
    }
    for (char key : {'u', 'U'}) {
        BindKey(g_keyMaps.ctrlCharacters, static_cast<std::uint8_t>(key), cmd::kPasteLine);
    }
    g_editor.flags.insertMode = true;
    std::printf("typing_lines: %d\n", g_editor.text.lines->count.load());
    const std::int32_t last = g_editor.text.lines->count.load() - 1;
    for (const Place& place : {Place{"first", 0}, Place{"middle", last / 2}, Place{"end", last}}) {
        MeasureAt(place);
    }
    std::printf("latency_goal: %s (mean under %.0f ms, worst under %.0f ms, every case)\n",
                g_goalMet ? "met" : "NOT MET", kMeanGoalMs, kWorstGoalMs);
    MeasurePaste();
    ShutDownEditor();
    return 0;
}
