// A test fixture that starts the real editor under the offscreen platform,
// with the program's resources registered and message boxes scripted, runs
// its queue, and shuts it down after the test.  Each test gets a scratch
// directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/directories.h"
#include "core/editor_state.h"
#include "app/startup.h"
#include "platform/platform_main.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_clipboard.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/win.h"
#include "resources/dialog_templates.h"
#include "resources/help_tables.h"
#include "resources/resource_tables.h"
#include "store/indexer.h"
#include "store/line_index.h"
#include "view/view_geometry.h"

class RunningEditor : public ::testing::Test {
public:
    // The cells of UseFixedCells: every single byte kCellWidth wide, every
    // row kCellHeight high, so that pixel positions do not depend on the
    // fonts installed.
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;
    static constexpr int kCellAscent = 12;

    // The directory of the test program, where the build puts TQE.HLP.
    static std::string BuildDirectory() { return ProgramDirectoryOf(PlatformExecutablePath(), ""); }

protected:
    void SetUp() override
    {
        PlatformRegisterResources(EditorResources());
        RegisterEditorDialogTemplates();
        RegisterEditorHelpTables();
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        // The help library is built beside the test programs; the program
        // paths the tests start from hold none, so start-up finds it on HELP.
        setenv("HELP", BuildDirectory().c_str(), 1);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch_ = std::filesystem::temp_directory_path() /
                   ("tqe-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(scratch_);
        // A program folder the test cannot write keeps its settings in the
        // user's folder: the test's own, never the real one.
        setenv("XDG_CONFIG_HOME", (scratch_ / "user-config").c_str(), 1);
    }

    void TearDown() override
    {
        if (started_) {
            ShutDownEditor();
        }
        testhooks::UseFixedCellFont(0, 0, 0);
        std::filesystem::remove_all(scratch_);
    }

    void UseFixedCells() { testhooks::UseFixedCellFont(kCellWidth, kCellHeight, kCellAscent); }

    // Starts the editor on a file of the scratch directory holding `bytes`
    // and runs it until the file is indexed and shown.  False also when the
    // editor runs without the file: a test would otherwise go on with an
    // empty text, or wait for a file dialog no one answers.
    bool StartOnFile(const std::string& name, const std::string& bytes)
    {
        const std::string file = WriteFile(name, bytes);
        if (!Start({(scratch_ / "tqe").string(), file})) {
            return false;
        }
        WaitForIndexer();
        Settle();
        return !g_editor.paths.currentFileName.empty();
    }

    // Starts the editor with `args` (args[0] the program's path).
    bool Start(std::vector<std::string> args)
    {
        args_ = std::move(args);
        argv_.clear();
        for (std::string& arg : args_) {
            argv_.push_back(arg.data());
        }
        argv_.push_back(nullptr);
        int exitCode = -1;
        started_ = StartEditor(static_cast<int>(args_.size()), argv_.data(), &exitCode);
        // Qt keeps the clipboard for the whole process; a test starts with
        // the empty one of a fresh session.
        testhooks::ClearHostClipboard();
        return started_;
    }

    // Starts the editor as if `programPath` had been run without arguments.
    bool Start(const std::string& programPath) { return Start(std::vector<std::string>{programPath}); }

    // Runs what is queued, paints included, without waiting.
    void Settle()
    {
        QMSG qmsg{};
        while (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(g_editor.windows.hab, &qmsg);
        }
    }

    // The cursor at byte `column` of `line`, with the view at the top and
    // left of the text, settled as a cursor move leaves it.
    static void PlaceCursor(std::int32_t line, std::int32_t column)
    {
        LeaveLine();
        g_editor.view.topLine = 0;
        g_editor.view.leftColumn = 0;
        g_editor.view.cursorRow = line;
        g_editor.view.cursorColumn = column;
        EnterLine();
        PlaceTextCursor();
    }

    // The bytes of line `line` as the text holds them (not the line buffer).
    static std::string EntryText(std::int32_t line)
    {
        const LineEntry& entry = g_editor.text.lines->entries[line];
        return entry.text != nullptr ? std::string(entry.text, entry.length) : std::string();
    }

    // Closes the frame as the window manager's close button does, runs the
    // loop to its end and shuts down.
    void CloseAndShutDown()
    {
        WinPostMsg(g_editor.windows.frame, WM_CLOSE, 0, 0);
        RunMessageLoop();
        ShutDownEditor();
        started_ = false;
    }

    // A file of the scratch directory holding `bytes`; its path.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = scratch_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path scratch_;

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    bool started_ = false;
};
