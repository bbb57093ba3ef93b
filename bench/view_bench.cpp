// The view on a large text, through the real editor under the offscreen
// platform: the time of a full repaint and of one-row scrolls.
//   view_bench FILE   prints one "name: value" line per figure
#include <chrono>
#include <cstdio>
#include <string>

#include "core/editor_state.h"
#include "app/startup.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/undo_snapshot.h"
#include "view/painting.h"
#include "view/scrolling.h"
#include "view/view_geometry.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepaints = 50;
constexpr int kScrolls = 1000;
constexpr int kEditsWhileOpen = 100;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Settle()
{
    QMSG qmsg{};
    while (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(g_editor.windows.hab, &qmsg);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: view_bench FILE\n");
        return 2;
    }
    PlatformRegisterResources(EditorResources());
    testhooks::ScriptMessageBoxes(true);
    std::string program = "/nonexistent/tqe";
    std::string file = argv[1];
    char* args[] = {program.data(), file.data(), nullptr};
    int exitCode = 0;
    if (!StartEditor(2, args, &exitCode)) {
        std::fprintf(stderr, "view_bench: the editor did not start\n");
        return 1;
    }
    WaitForIndexer();
    Settle();
    const std::int32_t lines = g_editor.text.lines->count.load();

    // Far into the text, so that nothing is cheaper for being near the start.
    g_editor.view.topLine = lines / 2;
    RepaintView();
    auto start = Clock::now();
    for (int i = 0; i < kRepaints; ++i) {
        RepaintView();
    }
    const double repaint = MillisecondsSince(start) / kRepaints;

    start = Clock::now();
    for (int i = 0; i < kScrolls; ++i) {
        // What a click on the bar's line-down arrow does.
        OnVerticalScroll(MPFROM2SHORT(0, 2));
    }
    const double scroll = MillisecondsSince(start) / kScrolls;

    // The undo dialog's hold on the text: taken as it opens, let go with
    // everything changed meanwhile thrown away (Cancel).
    start = Clock::now();
    const bool taken = TakeUndoSnapshot();
    const double snapshot = MillisecondsSince(start);
    for (int i = 0; i < kEditsWhileOpen; ++i) {
        CheckOutLine(i * (lines / kEditsWhileOpen));
        LineBuffer& buffer = *g_editor.text.buffer;
        buffer.data[0] = 'x';
        buffer.length = buffer.length == 0 ? 1 : buffer.length;
        buffer.dirty = 1;
        CommitLine();
    }
    start = Clock::now();
    FinishUndoSnapshot(false);
    const double revert = MillisecondsSince(start);

    std::printf("view_lines: %d\n", lines);
    std::printf("view_rows: %d\n", g_editor.view.visibleRows + 1);
    std::printf("repaint_ms: %.3f\n", repaint);
    std::printf("scroll_row_ms: %.3f\n", scroll);
    if (taken) {
        std::printf("undo_snapshot_ms: %.3f\n", snapshot);
        std::printf("undo_revert_ms: %.3f\n", revert);
    } else {
        std::printf("undo_snapshot_ms: no room\n");
    }
    ShutDownEditor();
    return 0;
}
