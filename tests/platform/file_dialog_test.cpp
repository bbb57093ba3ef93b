// The file dialog: scripted answers as tests drive it, and Qt's own dialog
// driven through the layer by the caller's procedure.  Either way the
// chosen name comes back as CP932, whole, and a name without an exact CP932
// form is refused with an alarm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/file_dialog.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "window_system_fixture.h"

namespace {

// Each test fills one FILEDLG, passes it to WinFileDlg and reads the outcome back from the same
// record. In scripted mode the queued answers are taken in order, and an empty queue gives a
// cancel. Otherwise Qt's dialog runs until the commands that the procedure posts end it. The two
// vectors carry data between test and procedure; the fixture empties them and resets the hooks, so
// a test must set its script or commands after SetUp.
std::vector<ULONG> g_heard;
std::vector<ULONG> g_postOnInit;  // commands the procedure presses when the dialog opens

MRESULT FileDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    g_heard.push_back(msg);
    if (msg == WM_INITDLG) {
        for (ULONG command : g_postOnInit) {
            // Posted rather than sent, so the command waits in the queue until WM_INITDLG has been
            // answered.
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(command)), 0);
        }
    }
    // The procedure never dismisses the dialog itself; ending it on DID_OK or DID_CANCEL is left
    // to the default procedure.
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

class FileDialog : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        testhooks::Reset();
        g_heard.clear();
        g_postOnInit.clear();
        request_.fl = FDS_CENTER | FDS_OPEN_DIALOG | FDS_HELPBUTTON;
        // The record holds bare pointers into title_ and okButton_, which are members so that they
        // outlive every call made with request_.
        request_.pszTitle = title_.c_str();
        request_.pszOKButton = okButton_.c_str();
        request_.pfnDlgProc = FileDialogProc;
    }

    // The name and its terminator must fit in szFullFile together.
    void SetInitial(const std::string& cp932)
    {
        std::copy(cp932.begin(), cp932.end(), request_.szFullFile);
        request_.szFullFile[cp932.size()] = '\0';
    }

    const std::string title_ = cp932::FromUtf8("ファイルオーブン");
    const std::string okButton_ = cp932::FromUtf8("オーブン");
    FILEDLG request_;
};

TEST_F(FileDialog, ScriptedAnswerComesBackAsCp932AndTheCallIsRecorded)
{
    testhooks::ScriptFileDialogs(true);
    testhooks::QueueFileDialogAnswer({DID_OK, "/home/u/日本語.txt"});
    SetInitial("*");
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &request_), NULLHANDLE);
    EXPECT_EQ(request_.lReturn, DID_OK);
    EXPECT_EQ(std::string(request_.szFullFile), "/home/u/" + cp932::FromUtf8("日本語") + ".txt");
    ASSERT_EQ(testhooks::FileDialogCalls().size(), 1u);
    const testhooks::FileDialogCall& call = testhooks::FileDialogCalls().front();
    EXPECT_EQ(call.title, title_);
    EXPECT_EQ(call.okButton, okButton_);
    EXPECT_EQ(call.flags, FDS_CENTER | FDS_OPEN_DIALOG | FDS_HELPBUTTON);
    EXPECT_EQ(call.initialFile, "*");

    // The record is reused as the first call left it, with lReturn still DID_OK, so the cancel
    // seen next must have been written by this call.
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &request_), NULLHANDLE);
    EXPECT_EQ(request_.lReturn, DID_CANCEL) << "nothing queued: cancelled";
}

TEST_F(FileDialog, NameWithoutExactCp932FormIsRefusedWithAnAlarm)
{
    testhooks::ScriptFileDialogs(true);
    testhooks::QueueFileDialogAnswer({DID_OK, "/tmp/\u00A5yen.txt"});  // ¥ would come back as 0x5C
    testhooks::QueueFileDialogAnswer({DID_OK, "/tmp/ok.txt"});
    const int alarms = testhooks::AlarmCount(WA_ERROR);
    // One call takes both answers: the first costs an alarm, the second is accepted. Counting from
    // the value read before the call keeps the check independent of the starting count.
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &request_);
    EXPECT_EQ(testhooks::AlarmCount(WA_ERROR), alarms + 1);
    EXPECT_EQ(request_.lReturn, DID_OK);
    EXPECT_STREQ(request_.szFullFile, "/tmp/ok.txt") << "the dialog stayed open for another choice";
}

TEST_F(FileDialog, LongestHostPathIsKeptWhole)
{
    // 1 + 4094 + 2 = 4097 bytes. Without its last byte the path is 4096 bytes long and is
    // accepted.
    const std::string path = "/" + std::string(4094, 'd') + "/f";  // 4097 bytes: one too many
    const std::string fits = path.substr(0, 4096);
    testhooks::ScriptFileDialogs(true);
    testhooks::QueueFileDialogAnswer({DID_OK, path});
    testhooks::QueueFileDialogAnswer({DID_OK, fits});
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &request_);
    EXPECT_EQ(std::string(request_.szFullFile), fits) << "never cut: refused, then the next one";
}

TEST_F(FileDialog, HelpButtonReachesTheCallersProcedure)
{
    testhooks::ScriptFileDialogs(true);
    // The third field presses Help before the cancel is delivered, which is why WM_HELP follows
    // WM_INITDLG directly.
    testhooks::QueueFileDialogAnswer({DID_CANCEL, "", true});
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &request_);
    ASSERT_GE(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[0], WM_INITDLG);
    EXPECT_EQ(g_heard[1], WM_HELP);
    EXPECT_EQ(request_.lReturn, DID_CANCEL);
}

TEST_F(FileDialog, QtDialogEndsByTheProceduresCommands)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tqe_filedlg_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "開く.txt";
    std::ofstream(file) << "text";

    g_postOnInit = {DID_CANCEL};
    SetInitial(cp932::FromUtf8(file.string()));
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &request_), NULLHANDLE);
    EXPECT_EQ(request_.lReturn, DID_CANCEL);
    EXPECT_TRUE(testhooks::FileDialogCalls().empty()) << "not scripted: Qt's dialog ran";

    g_postOnInit = {DID_OK};
    // Nothing sets the name again here: the cancelled call must have left szFullFile usable as the
    // initial choice, which DID_OK then returns.
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &request_);
    EXPECT_EQ(request_.lReturn, DID_OK);
    EXPECT_EQ(std::string(request_.szFullFile), cp932::FromUtf8(file.string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
