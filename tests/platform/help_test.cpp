// The help manager under the offscreen platform: reading the help library
// format, refusing a library that cannot be read, and answering the help
// messages by showing the right panel: a named panel, the using-help text,
// the extended panel of the window, the keys panel the client names, the
// index, and a dialog's help from its subtable.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/help/help_library.h"
#include "platform/help_manager.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "window_system_fixture.h"

namespace {

// Checks help from its source text up to the panel on screen. The format tests pass text straight
// to helplib::Parse and compare panels, index entries and error lines. The window tests write a
// library file, create an instance from it, send it help messages and read the viewer back through
// a snapshot. Constant tables lead from a window id to its extended panel and subtable, and from
// there to a control's panel. Extended and keys help need the instance to be associated with a
// frame first.
TEST(HelpLibraryFormat, ReadsPanelsIndexAndText)
{
    const std::string text =
        "\xEF\xBB\xBF.# a comment\r\n"
        "\n"
        ".panel 100 最初のパネル\r\n"
        "\n"
        "一行目\r\n"
        "  字下げした行\n"
        "..点で始まる行\n"
        ".index 語 200\n"
        "\n"
        "三行目\n"
        "\n"
        ".panel 200   Second panel  \n"
        ".index two words 100\n"
        ".index 語 100\n";
    std::vector<helplib::ParseError> errors;
    const helplib::Library library = helplib::Parse(text, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(library.panels.size(), 2u);
    EXPECT_EQ(library.panels.at(100).title, "最初のパネル");
    // Blank lines are kept inside the text and dropped at its ends, indentation stays, and a
    // doubled leading dot becomes one. The .index line vanishes without breaking the text, so just
    // one blank line is left before the last line.
    EXPECT_EQ(library.panels.at(100).text, "一行目\n  字下げした行\n.点で始まる行\n\n三行目");
    EXPECT_EQ(library.panels.at(200).title, "Second panel");
    EXPECT_EQ(library.panels.at(200).text, "");
    // The repeated word stays as two entries in file order. An entry's last field is the panel and
    // the rest is the word, which may therefore contain a space.
    ASSERT_EQ(library.index.size(), 3u);
    EXPECT_EQ(library.index[0].word, "語");
    EXPECT_EQ(library.index[0].panel, 200) << "an index entry may name a panel defined later";
    EXPECT_EQ(library.index[1].word, "two words");
    EXPECT_EQ(library.index[1].panel, 100);
}

TEST(HelpLibraryFormat, PicturesBelongToThePanelBegunLastInTheirOrder)
{
    std::vector<helplib::ParseError> errors;
    const helplib::Library library =
        helplib::Parse(".panel 1 A\n.picture one.png\ntext\n.picture two.png\n.panel 2 B\nmore\n", &errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(library.panels.at(1).pictures, (std::vector<std::string>{"one.png", "two.png"}));
    // The text ends where it did without the pictures: their lines leave no blank line behind.
    EXPECT_EQ(library.panels.at(1).text, "text");
    EXPECT_TRUE(library.panels.at(2).pictures.empty());
}

TEST(HelpLibraryFormat, ReportsEveryFaultWithItsLine)
{
    struct Case {
        const char* text;
        std::size_t line;
    };
    const Case cases[] = {
        {".panel 1 A\n.panel B\n", 2},           // no id
        {".panel 1 A\n.panel 0 Zero\n", 2},      // id out of range
        {".panel 1 A\n.panel 70000 Big\n", 2},   // id out of range
        {".panel 1 A\n.panel 12x T\n", 2},       // not a number
        {".panel 1 A\n.panel 5\n", 2},           // no title
        {".panel 1 A\n.panel 1 Again\n", 2},     // id used twice
        {"stray text\n.panel 1 A\n", 1},         // text before the first panel
        {".panel 1 A\n.include x\n", 2},         // unknown directive
        {".panel 1 A\n.index word\n", 2},        // no id
        {".panel 1 A\n\n.index word 9\n", 3},    // missing panel
        {".# only a comment\n", 1},              // no panel at all
        {".picture a.png\n.panel 1 A\n", 1},     // a picture before the first panel
        {".panel 1 A\n.picture\n", 2},           // no name
        {".panel 1 A\n.picture ../x.png\n", 2},  // a way out of the picture folder
        {".panel 1 A\n.picture /etc/x.png\n", 2},
        {".panel 1 A\n.picture sub/x.png\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<helplib::ParseError> errors;
        helplib::Parse(c.text, &errors);
        // One fault must give exactly one report, without follow-up errors from the rest of the
        // text.
        ASSERT_EQ(errors.size(), 1u);
        // Lines count from 1 and include blank ones. A missing index target is reported at the
        // .index line, here 3, although later panels may still define it.
        EXPECT_EQ(errors.front().line, c.line);
    }
}

constexpr USHORT kTable = 77;
constexpr ULONG kFrameId = 1;
constexpr ULONG kDialogId = 500;
constexpr ULONG kHelpButton = 21;
constexpr USHORT kFramePanel = 100;
constexpr USHORT kDialogPanel = 110;
constexpr USHORT kButtonPanel = 120;
constexpr USHORT kKeysPanel = 130;

constexpr HelpSubtableItem kDialogItems[] = {{kHelpButton, kButtonPanel}};
// 300 is the number by which the dialog's row in kItems refers to this subtable; the last value is
// the item count.
constexpr HelpSubtable kSubtables[] = {{300, kDialogItems, 1}};
// Each row gives a window id, its subtable and its extended panel, the one shown when no control
// has a panel of its own.
constexpr HelpTableItem kItems[] = {{kFrameId, 200, kFramePanel}, {kDialogId, 300, kDialogPanel}};
constexpr HelpTable kTables[] = {{kTable, kItems, 2}};

// BS_HELP makes a click send WM_HELP instead of WM_COMMAND, so pressing the button asks for help.
constexpr DialogControl kControls[] = {
    {ControlKind::PushButton, kHelpButton, "Help", 4, 4, 40, 14, WS_VISIBLE | BS_HELP},
};
constexpr DialogTemplate kTemplate = {kDialogId, "D", 0, 0, 60, 30, 0, kControls, 1};

// The index words are deliberately out of alphabetical order here, so the sorted list expected
// from the viewer cannot come from file order.
constexpr char kLibrary[] =
    ".panel 100 Main window\nAbout the main window.\n"
    ".panel 110 The dialog\nAbout the dialog.\n"
    ".panel 120 Its help button\nWhat the button does.\n"
    ".panel 130 Keys\nThe keys.\n"
    ".index window 100\n.index keys 130\n.index button 120\n";

// A test can change what the client answers; 0 stands for having no keys panel.
MRESULT g_keysAnswer = kKeysPanel;
int g_keysAsked = 0;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == HM_QUERY_KEYS_HELP) {
        ++g_keysAsked;
        return g_keysAnswer;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Sets up a frame whose id has a row in the help table, a client that answers the keys query, and
// a library file that tests may rewrite. The file is read when an instance is created, so a
// rewrite must come before Create.
class HelpManager : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        // The tables and the template are constants at namespace scope, so the pointers handed
        // over here remain valid for the whole run.
        PlatformRegisterHelpTables(HelpTables{kTables, 1, kSubtables, 1});
        PlatformRegisterDialogTemplates(&kTemplate, 1);
        ASSERT_TRUE(WinRegisterClass(hab_, "HelpClient", ClientProc, 0, 0));
        ULONG flags = FCF_TITLEBAR;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "HelpClient", "F", 0, NULLHANDLE,
                                    kFrameId, &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        // The process id keeps test runs going on at the same time from sharing one file.
        library_ = "/tmp/tqe_help_test_" + std::to_string(getpid()) + ".hlp";
        WriteLibrary(kLibrary);
        g_keysAnswer = kKeysPanel;
        g_keysAsked = 0;
    }
    void TearDown() override
    {
        std::remove(library_.c_str());
        WindowSystemTest::TearDown();
    }

    void WriteLibrary(const std::string& text) { std::ofstream(library_, std::ios::binary) << text; }

    // Fills in the table, title and library but leaves `cb` alone, so a caller can set a wrong
    // record size beforehand. The title and library pointers refer to a literal and to library_.
    HWND Create(HELPINIT* init)
    {
        init->idHelpTable = kTable;
        init->pszHelpWindowTitle = "Test Help";
        init->pszHelpLibraryName = library_.c_str();
        return WinCreateHelpInstance(hab_, init);
    }

    HWND CreateAssociated()
    {
        HELPINIT init;
        const HWND help = Create(&init);
        EXPECT_NE(help, NULLHANDLE);
        EXPECT_EQ(init.ulReturnCode, 0u);
        EXPECT_TRUE(WinAssociateHelpInstance(help, frame_));
        return help;
    }

    static MRESULT Display(HWND help, USHORT panel)
    {
        // HM_RESOURCEID says that the first parameter holds a panel number, not a pointer to a
        // name. The answer is 0 when the panel was shown and an error code otherwise.
        return WinSendMsg(help, HM_DISPLAY_HELP, MPFROM2SHORT(panel, 0), MPFROMSHORT(HM_RESOURCEID));
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    std::string library_;
};

TEST_F(HelpManager, LibraryThatCannotBeReadMakesNoInstance)
{
    HELPINIT init;
    init.pszHelpLibraryName = "/nonexistent/TQE.HLP";
    EXPECT_EQ(WinCreateHelpInstance(hab_, &init), NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, HMERR_LIBRARY_NOT_READ);

    WriteLibrary(".panel 1 A\n.bogus\n");
    HELPINIT malformed;
    EXPECT_EQ(Create(&malformed), NULLHANDLE);
    EXPECT_EQ(malformed.ulReturnCode, HMERR_LIBRARY_NOT_READ);

    HELPINIT wrongSize;
    // The library file is still the malformed one from above, yet the code expected is
    // HMERR_BAD_RECORD: the record is checked before the library is read.
    wrongSize.cb = 44;
    EXPECT_EQ(Create(&wrongSize), NULLHANDLE);
    EXPECT_EQ(wrongSize.ulReturnCode, HMERR_BAD_RECORD);
}

TEST_F(HelpManager, DisplaysNamedPanelsAndRefusesUnknownOnes)
{
    const HWND help = CreateAssociated();
    EXPECT_EQ(Display(help, kDialogPanel), 0u);
    testhooks::HelpViewerView view = testhooks::HelpViewerSnapshot();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.panel, kDialogPanel);
    EXPECT_EQ(view.title, "Test Help - The dialog");
    EXPECT_NE(view.text.find("About the dialog."), std::string::npos);

    // A refused request must return an error and leave the viewer on the panel it had.
    EXPECT_NE(Display(help, 999), 0u);
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, kDialogPanel) << "nothing else was shown";

    EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, 0, 0), 0u);
    view = testhooks::HelpViewerSnapshot();
    EXPECT_EQ(view.panel, 0) << "no panel: the using-help text";
    EXPECT_NE(view.text.find("索引"), std::string::npos);

    EXPECT_EQ(WinSendMsg(help, HM_HELP_INDEX, 0, 0), 0u);
    view = testhooks::HelpViewerSnapshot();
    EXPECT_TRUE(view.indexShown);
    EXPECT_EQ(view.indexWords, (std::vector<std::string>{"button", "keys", "window"}));
}

TEST_F(HelpManager, ExtendedAndKeysHelpFollowTheAssociatedFrame)
{
    HELPINIT init;
    const HWND help = Create(&init);
    ASSERT_NE(help, NULLHANDLE);
    // Both requests start from the associated window, so without one they fail even though the
    // library and its panels are loaded.
    EXPECT_NE(WinSendMsg(help, HM_KEYS_HELP, 0, 0), 0u) << "no window bound yet";
    EXPECT_NE(WinSendMsg(help, HM_EXT_HELP, 0, 0), 0u);

    ASSERT_TRUE(WinAssociateHelpInstance(help, frame_));
    EXPECT_EQ(WinQueryHelpInstance(frame_), help);
    EXPECT_EQ(WinSendMsg(help, HM_EXT_HELP, 0, 0), 0u);
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, kFramePanel);

    EXPECT_EQ(WinSendMsg(help, HM_KEYS_HELP, 0, 0), 0u);
    EXPECT_EQ(g_keysAsked, 1) << "the frame's client names the keys panel";
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, kKeysPanel);

    // With 0 from the client there is no panel to show, and the request must report an error.
    g_keysAnswer = 0;
    EXPECT_NE(WinSendMsg(help, HM_KEYS_HELP, 0, 0), 0u);
}

// Runs its checks inside WM_INITDLG and then dismisses the dialog, so the modal WinDlgBox call
// returns without any user input.
MRESULT HelpDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        // Sent, not posted, so the button's panel is already on show when the next line looks.
        WinSendDlgItemMsg(hwnd, kHelpButton, BM_CLICK, 0, 0);
        EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, kButtonPanel) << "the subtable's panel";
        // The subtable has no item for control 0, so the lookup falls back to the dialog's
        // extended panel.
        WinSendMsg(hwnd, WM_HELP, MPFROMSHORT(0), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, kDialogPanel) << "else the extended panel";
        WinDismissDlg(hwnd, DID_OK);
        return FALSE;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(HelpManager, DialogHelpComesFromItsSubtableThroughItsOwner)
{
    const HWND help = CreateAssociated();
    // The instance is bound to the frame alone. Passing the frame as owner is what lets the
    // dialog's help requests reach it.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame_, HelpDialogProc, NULLHANDLE, kDialogId, nullptr), DID_OK);
    // The viewer keeps the last panel after the dialog has gone.
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, kDialogPanel);

    EXPECT_TRUE(WinDestroyHelpInstance(help));
    EXPECT_EQ(WinQueryHelpInstance(frame_), NULLHANDLE) << "the binding goes with the instance";
    // A handle already destroyed is refused with FALSE.
    EXPECT_FALSE(WinDestroyHelpInstance(help));
}

}  // namespace
