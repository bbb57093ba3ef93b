// The store benchmark: times the editor's own load, index and save of one
// file against cat, wc -l and cp on the same file, and measures what the
// index costs per line.
//
//   store_bench generate FILE MB   writes the test text
//   store_bench measure FILE       prints one "name: value" line per figure
//   store_bench pool               prints only the memory pool's figure
//   store_bench saves FILE N       loads and saves FILE N times, for profiling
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

#include "core/editor_state.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "resources/resource_tables.h"
#include "store/file_image.h"
#include "store/file_saving.h"
#include "store/file_version.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/memory_pool.h"
#include "text_generator.h"

extern char** environ;

namespace {

constexpr int kRounds = 5;
using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs a reference tool directly (no shell), its output going to /dev/null.
void RunTool(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

struct Figures {
    std::vector<double> load, index, save, cat, wc, cp, cpSync;
    double bytesPerLine = 0;
    std::int32_t lines = 0;
};

// One round of the editor's own steps, from an empty store as at start-up.
void MeasureEditor(const std::string& file, const std::string& saved, Figures* figures)
{
    PoolInit();
    g_editor.text.lines = LineIndexInit(1000);
    g_editor.text.buffer = LineBufferInit(g_editor.text.lines, kLineBufferSize);
    g_editor.view = ViewState{};

    HFILE handle = NULLHANDLE;
    ULONG action = 0;
    FILESTATUS3 info;
    if (DosOpen(file.c_str(), &handle, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, OPEN_ACCESS_READONLY,
                nullptr) != NO_ERROR ||
        DosQueryFileInfo(handle, FIL_STANDARD, &info, sizeof info) != NO_ERROR) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        std::exit(1);
    }
    FileImage& image = g_editor.text.fileImage;
    figures->load.push_back(Milliseconds([&] {
        RememberFileRead(FileVersionOf(handle), file);  // as a load does: the save may copy from it
        ReadFileImage(handle, info.cbFile, &image);
    }));
    DosClose(handle);
    figures->index.push_back(Milliseconds([&] {
        StartIndexer(g_editor.text.lines, image.base, image.size, LoadWarnings::Quiet);
        WaitForIndexer();
    }));
    const LineIndex& index = *g_editor.text.lines;
    figures->lines = index.count;
    figures->bytesPerLine = static_cast<double>(index.capacity) * sizeof(LineEntry) / index.count;

    g_editor.paths.currentFileName = saved;
    figures->save.push_back(Milliseconds([] {
        if (!SaveFile()) {
            std::fprintf(stderr, "the save failed\n");
            std::exit(1);
        }
    }));

    ReleaseFileImage(&image);
    LineBufferDestroy(g_editor.text.buffer);
    g_editor.text.buffer = nullptr;
    LineIndexDestroy(g_editor.text.lines, 1);
    g_editor.text.lines = nullptr;
    PoolFreeAll();
}

// Allocates n blocks of line-like sizes from a fresh pool and frees them
// again in the same order; nanoseconds per block, or a negative figure when
// the pool ran short.
double PoolNanosecondsPerBlock(std::size_t n)
{
    PoolInit();
    std::vector<void*> blocks(n);
    bool ranShort = false;
    const double ms = Milliseconds([&] {
        for (std::size_t i = 0; i < n; ++i) {
            blocks[i] = PoolAlloc(16 + static_cast<std::uint32_t>(i % 80));
            ranShort = ranShort || blocks[i] == nullptr;
        }
        for (void* block : blocks) {
            PoolFree(block);
        }
    });
    PoolFreeAll();
    return ranShort ? -1 : ms * 1e6 / static_cast<double>(n);
}

void MeasurePool()
{
    std::vector<double> few, many;
    for (int round = 0; round < kRounds; ++round) {
        few.push_back(PoolNanosecondsPerBlock(40'000));
        many.push_back(PoolNanosecondsPerBlock(1'000'000));
    }
    const double a = Median(few);
    const double b = Median(many);
    if (b < 0) {
        std::printf("pool_1m_vs_40k: the pool ran short (40,000 blocks: %.1f ns each)\n", a);
        return;
    }
    std::printf("pool_1m_vs_40k: %.2f (1,000,000 blocks %.1f ns each, 40,000 blocks %.1f ns each)\n",
                b / a, b, a);
}

void Print(const char* name, const std::vector<double>& ours, const std::vector<double>& theirs,
           const char* tool)
{
    const double a = Median(ours);
    const double b = Median(theirs);
    std::printf("%s: %.2f (tessera %.1f ms, %s %.1f ms)\n", name, a / b, a, tool, b);
}

// Loads the file once and saves it `rounds` times, for a profiler to look
// at the save alone.
int SaveRepeatedly(const std::string& file, int rounds)
{
    PlatformRegisterResources(EditorResources());
    testhooks::ScriptMessageBoxes(true);
    Figures figures;
    for (int round = 0; round < rounds; ++round) {
        MeasureEditor(file, file + ".saved", &figures);
    }
    for (double ms : figures.save) {
        std::printf("save_ms: %.1f\n", ms);
    }
    unlink((file + ".saved").c_str());
    return 0;
}

int Measure(const std::string& file)
{
    PlatformRegisterResources(EditorResources());
    testhooks::ScriptMessageBoxes(true);  // a failure is a figure, not a box
    const std::string saved = file + ".saved";
    const std::string copied = file + ".copied";
    RunTool({"cat", file});  // into the page cache, like the rounds after it
    Figures figures;
    for (int round = 0; round < kRounds; ++round) {
        MeasureEditor(file, saved, &figures);
        figures.cat.push_back(Milliseconds([&] { RunTool({"cat", file}); }));
        figures.wc.push_back(Milliseconds([&] { RunTool({"wc", "-l", file}); }));
        figures.cp.push_back(Milliseconds([&] { RunTool({"cp", file, copied}); }));
        // What cp left unwritten goes to the disk before the next round, so
        // it does not slow the next save's flush.
        RunTool({"sync"});
        // A save ends with its file on the disk, over the file it replaces:
        // cp over the last copy followed by a sync of it does the same work.
        figures.cpSync.push_back(Milliseconds([&] {
            RunTool({"cp", file, copied});
            RunTool({"sync", copied});
        }));
    }
    MeasurePool();
    Print("load_vs_cat", figures.load, figures.cat, "cat");
    Print("index_vs_wc", figures.index, figures.wc, "wc -l");
    Print("save_vs_cp", figures.save, figures.cp, "cp");
    Print("save_vs_cp_sync", figures.save, figures.cpSync, "cp + sync");
    std::printf("bytes_per_line: %.1f (%d lines)\n", figures.bytesPerLine, figures.lines);
    unlink(saved.c_str());
    unlink(copied.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "generate" && argc == 4) {
        const std::uint64_t megabytes = std::strtoull(argv[3], nullptr, 10);
        return GenerateText(argv[2], megabytes << 20) ? 0 : 1;
    }
    if (command == "saves" && argc == 4) {
        return SaveRepeatedly(argv[2], std::atoi(argv[3]));
    }
    if (command == "pool" && argc == 2) {
        MeasurePool();
        return 0;
    }
    if (command == "measure" && argc == 3) {
        return Measure(argv[2]);
    }
    std::fprintf(stderr, "usage: store_bench generate FILE MB | store_bench measure FILE | store_bench pool\n");
    return 2;
}
