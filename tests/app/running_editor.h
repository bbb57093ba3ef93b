// A test fixture that starts the real editor under the offscreen platform,
// with the program's resources registered and message boxes scripted, and
// shuts it down after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/directories.h"
#include "app/editor_state.h"
#include "app/startup.h"
#include "platform/platform_main.h"
#include "platform/resources.h"
#include "platform/test_hooks.h"
#include "platform/win.h"
#include "resources/dialog_templates.h"
#include "resources/help_tables.h"
#include "resources/resource_tables.h"

class RunningEditor : public ::testing::Test {
public:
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
    }

    void TearDown() override
    {
        if (started_) {
            ShutDownEditor();
        }
        // The queue outlives the window system; the WM_QUIT that shut-down
        // leaves must not end the next test's loops.
        QMSG stale{};
        while (WinPeekMsg(NULLHANDLE, &stale, NULLHANDLE, 0, 0, PM_REMOVE)) {
        }
    }

    // Starts the editor as if `programPath` had been run without arguments.
    bool Start(const std::string& programPath)
    {
        programPath_ = programPath;
        char* argv[] = {programPath_.data(), nullptr};
        int exitCode = -1;
        started_ = StartEditor(1, argv, &exitCode);
        return started_;
    }

private:
    std::string programPath_;
    bool started_ = false;
};
