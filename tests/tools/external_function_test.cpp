// The external-function dialog: what it shows for a button, what OK stores,
// what a dropped file or object fills in (names keep their case, a command
// file is quoted whole, one with the command processor's own characters is
// refused), and a button set up through the toolbar dialog starting its
// program.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../app/dialog_probe.h"
#include "../app/running_editor.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_menus.h"
#include "platform/testing/test_hooks_programs.h"
#include "resources/dialog_ids.h"
#include "store/memory_pool.h"
#include "tools/external_function_dialog.h"
#include "tools/toolbar_buttons.h"

namespace {

// Runs the external-function dialog against a running editor started on a scratch path. probe_
// calls a test's steps while the dialog is open, and the assertions on the button follow once
// RunFor has returned.
class ExternalFunctionTest : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        ASSERT_TRUE(Start((scratch_ / "tqe").string()));
        Settle();
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    }

    // Arms the probe first and then opens the dialog, because RunExternalFunctionDialog does not
    // return until the dialog is dismissed. After the steps, end is sent as the closing command,
    // and the caller gets the dialog's result.
    ULONG RunFor(ToolButton* button, std::function<void(HWND)> steps, ULONG end = DID_OK)
    {
        probe_.WhileOpen(kExternalDialogId, [steps, end](HWND dialog) {
            // A null handle means the dialog is not there to work on; ASSERT_NE then leaves this
            // lambda without running the steps.
            ASSERT_NE(dialog, NULLHANDLE);
            steps(dialog);
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(end), 0);
        });
        return RunExternalFunctionDialog(g_editor.windows.frame, button);
    }

    static std::string Text(HWND dialog, ULONG id)
    {
        char text[1100] = {};
        WinQueryDlgItemText(dialog, id, sizeof text, text);
        return text;
    }
    static bool Checked(HWND dialog, ULONG id) { return WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0) != 0; }
    static bool ReadOnly(HWND dialog, ULONG id) { return WinSendDlgItemMsg(dialog, id, EM_QUERYREADONLY, 0, 0) != 0; }

    DialogProbe probe_;
};

TEST_F(ExternalFunctionTest, AnEmptyButtonShowsTheDefaultsAndOkStoresThem)
{
    ToolButton button;
    // These values are collected while the dialog exists and compared afterwards, when its
    // controls can no longer be queried.
    bool automatic = false, plain = false, positionLocked = false;
    std::string title, dos;
    EXPECT_EQ(RunFor(&button, [&](HWND dialog) {
                  automatic = Checked(dialog, kTypeAutomaticId);
                  plain = Checked(dialog, kStyleDefaultId);
                  positionLocked = ReadOnly(dialog, kPositionXId) && ReadOnly(dialog, kSizeYId);
                  title = Text(dialog, kExternalTitleId);
                  dos = Text(dialog, kExternalDosSettingsId);
                  // The picture is output only and no check reads it. Its directory has to exist
                  // before saving.
                  std::filesystem::create_directories(TESSERA_TEST_OUTPUT);
                  testhooks::SaveWindowPicture(
                      dialog, (std::filesystem::path(TESSERA_TEST_OUTPUT) / "external_function_dialog.png").c_str());
              }),
              DID_OK);
    EXPECT_TRUE(automatic);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(positionLocked);
    EXPECT_EQ(title, "");
    EXPECT_EQ(dos, "IDLE_SECONDS=5\nIDLE_SENSITIVITY=100\n");
    // The button started without a structure, so OK had to create one. Empty text fields are
    // stored as null pointers, not as empty strings.
    ASSERT_NE(button.external, nullptr);
    EXPECT_EQ(button.external->sessionType, kSessionChosenBySystem);
    EXPECT_EQ(button.external->title, nullptr);
    EXPECT_EQ(button.external->program, nullptr);
    EXPECT_STREQ(button.external->dosSettings, "IDLE_SECONDS=5\nIDLE_SENSITIVITY=100\n");
}

TEST_F(ExternalFunctionTest, StoredValuesShowAndComeBackUnchanged)
{
    ToolButton button;
    auto* f = static_cast<ExternalFunction*>(PoolAlloc(sizeof(ExternalFunction)));
    // The title is stored in code page 932, the encoding compared again below. The numbers in the
    // initialiser run x, width, y, height, so 10, 300, 20, 200 shows as position 10,20 and size
    // 300,200.
    const std::string title = cp932::FromUtf8("ビルド"), program = "/usr/bin/make", dos = "A=1\nB=2\n";
    *f = ExternalFunction{static_cast<USHORT>(kExternalUsePosition | kExternalMaximized | kExternalNoAutoClose), 1,
                          kSessionDosWindow | kSessionDosV, 10, 300, 20, 200, 0,
                          PoolText(title.c_str(), title.size()), PoolText(program.c_str(), program.size()),
                          nullptr, nullptr, PoolText(dos.c_str(), dos.size())};
    button.kind = kButtonExternal;
    button.external = f;
    std::string x, y, w, h;
    bool dosV = false, maximized = false, editable = false;
    RunFor(&button, [&](HWND dialog) {
        x = Text(dialog, kPositionXId);
        y = Text(dialog, kPositionYId);
        w = Text(dialog, kSizeXId);
        h = Text(dialog, kSizeYId);
        dosV = Checked(dialog, kExternalDosVId);
        maximized = Checked(dialog, kStyleMaximizedId);
        editable = !ReadOnly(dialog, kPositionXId);
    });
    EXPECT_EQ(x + "," + y + "," + w + "," + h, "10,20,300,200");
    EXPECT_TRUE(dosV);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(editable);
    // Read through the button rather than f, so the checks see whatever structure it holds after
    // OK.
    const ExternalFunction& g = *button.external;
    // Two values are packed into one number: 10 + 1000 * 20 gives 20010, so swapped coordinates
    // would give 10020 and fail.
    EXPECT_EQ(g.x + 1000 * g.y, 10 + 20000);
    EXPECT_EQ(g.width + 1000 * g.height, 300 + 200000);
    EXPECT_EQ(g.sessionType, kSessionDosWindow | kSessionDosV);
    EXPECT_EQ(g.control, kExternalUsePosition | kExternalMaximized | kExternalNoAutoClose);
    EXPECT_EQ(g.foregroundBackground, 1);
    EXPECT_EQ(std::string(g.title), title);
    EXPECT_STREQ(g.dosSettings, "A=1\nB=2\n");
}

TEST_F(ExternalFunctionTest, CancelLeavesTheButtonAsItWas)
{
    ToolButton button;
    // Text is typed before cancelling, so a dialog that wrote to the button during editing would
    // be caught.
    EXPECT_EQ(RunFor(&button, [](HWND dialog) { WinSetDlgItemText(dialog, kExternalProgramId, "/bin/x"); }, DID_CANCEL),
              DID_CANCEL);
    EXPECT_EQ(button.external, nullptr);
}

TEST_F(ExternalFunctionTest, DroppedNamesFillTheFields)
{
    struct Case {
        const char* name;
        bool object;
        bool taken;
        USHORT type;
        const char* title;
        const char* program;
        const char* directory;
        const char* parameters;
    };
    // Command files leave program empty and go into parameters behind /c, with quotes in the row
    // whose path has spaces. An ordinary program keeps its path in program, and an object's full
    // name serves as both title and program.
    const Case cases[] = {
        {"/tools/Make.CMD", false, true, kSessionChosenBySystem, "Make.CMD", "", "/tools", "/c /tools/Make.CMD"},
        {"/my tools/run me.cmd", false, true, kSessionChosenBySystem, "run me.cmd", "", "/my tools",
         "/c \"/my tools/run me.cmd\""},
        {"/t/Old.Bat", false, true, kSessionChosenBySystem, "Old.Bat", "", "/t", "/c /t/Old.Bat"},
        {"/bin/sh", false, true, kSessionWindowed, "sh", "/bin/sh", "/bin", ""},
        {"/home/u/Folder", true, true, kSessionDesktopObject, "/home/u/Folder", "/home/u/Folder", "", ""},
        {"/t/a&b.cmd", false, false},
        {"/t/x|y.bat", false, false},
        {"/t/50%.cmd", false, false},
        {"/t/\"q\".cmd", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alarm count runs on across rows, so each row compares with the value just before its
        // call.
        const int alarms = testhooks::AlarmCount(WA_ERROR);
        DroppedProgram dropped;
        ASSERT_EQ(DescribeDroppedProgram(c.name, c.object, &dropped), c.taken);
        EXPECT_EQ(testhooks::AlarmCount(WA_ERROR), alarms + (c.taken ? 0 : 1));
        // Refused rows leave the later members zeroed, so their string pointers are null and must
        // not reach the comparisons.
        if (!c.taken) {
            continue;
        }
        EXPECT_EQ(dropped.sessionType, c.type);
        EXPECT_EQ(dropped.title, c.title);
        EXPECT_EQ(dropped.program, c.program);
        EXPECT_EQ(dropped.workingDirectory, c.directory);
        EXPECT_EQ(dropped.parameters, c.parameters);
    }
}

TEST_F(ExternalFunctionTest, TheDesktopObjectTypeEmptiesDirectoryAndParameters)
{
    ToolButton button;
    // Both start as "x" so that an empty result proves the fields were read and found empty.
    std::string directory = "x", parameters = "x";
    RunFor(&button, [&](HWND dialog) {
        WinSetDlgItemText(dialog, kExternalDirectoryId, "/tmp");
        WinSetDlgItemText(dialog, kExternalParametersId, "-v");
        // Clicked after both fields are filled, since the click itself is what must clear them.
        WinSendDlgItemMsg(dialog, kTypeDesktopObjectId, BM_CLICK, 0, 0);
        directory = Text(dialog, kExternalDirectoryId);
        parameters = Text(dialog, kExternalParametersId);
    });
    EXPECT_EQ(directory, "");
    EXPECT_EQ(parameters, "");
    EXPECT_EQ(button.external->sessionType, kSessionDesktopObject);
}

TEST_F(ExternalFunctionTest, AButtonSetUpThroughTheToolbarDialogStartsItsProgram)
{
    const std::string program = (scratch_ / "tool").string();
    // The temporary stream closes at the end of this statement, so the script is complete before
    // chmod makes it executable.
    std::ofstream(program) << "#!/bin/sh\n";
    chmod(program.c_str(), 0755);
    testhooks::RecordSpawns(true);
    g_editor.flags.toolbarShown = true;
    WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
    Settle();
    ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.windows.toolbarMenu, kFirstToolbarItem + 9));
    probe_.WhileOpen(kToolbarDialogId, [&](HWND toolbar) {
        ASSERT_NE(toolbar, NULLHANDLE);
        WinSendDlgItemMsg(toolbar, kToolbarButtonBoxId, LM_SELECTITEM, MPFROMSHORT(7), TRUE);
        // Armed before the kToolbarExternalButtonId command below, because that command opens the
        // nested dialog.
        probe_.WhileOpen(kExternalDialogId, [&](HWND dialog) {
            ASSERT_NE(dialog, NULLHANDLE);
            WinSetDlgItemText(dialog, kExternalTitleId, "Tool");
            WinSetDlgItemText(dialog, kExternalProgramId, program.c_str());
            WinSetDlgItemText(dialog, kExternalDirectoryId, scratch_.c_str());
            WinSetDlgItemText(dialog, kExternalParametersId, "-x \"a b\"");
            WinSendDlgItemMsg(dialog, kTypeWindowProgramId, BM_CLICK, 0, 0);
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
        });
        WinSendMsg(toolbar, WM_COMMAND, MPFROMSHORT(kToolbarExternalButtonId), 0);
        // Cancelling the toolbar dialog does not undo the button: OK in the inner dialog has
        // already stored it, as the check of slot 7 shows.
        WinSendMsg(toolbar, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
    });
    Settle();
    ASSERT_EQ(g_toolButtons[7].kind, kButtonExternal);
    ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.windows.toolbarMenu, kFirstToolbarItem + 7));
    Settle();
    const auto calls = testhooks::SpawnCalls();
    // Recording is switched off before the size assertion, which would leave the test at once on
    // failure.
    testhooks::RecordSpawns(false);
    ASSERT_EQ(calls.size(), 1u);
    // The quoted part of the parameters arrives as one argument without its quotes, so -x "a b"
    // adds two arguments after the program.
    EXPECT_EQ(calls[0].argv, (std::vector<std::string>{program, "-x", "a b"}));
    EXPECT_EQ(calls[0].workingDirectory, scratch_.string());
}

}  // namespace
