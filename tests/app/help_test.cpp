// Help for the editor: where TQE.HLP is looked for, the help instance made
// at start-up with the library the build puts beside the program, every
// panel the editor asks for being in that library, and the help commands
// with their failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/help.h"
#include "platform/cp932.h"
#include "platform/help/help_library.h"
#include "platform/help_manager.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"
#include "running_editor.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; the tests pass
    // string literals.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            // The old value is copied before setenv runs, because the pointer from getenv may no
            // longer be valid after the change.
            old_ = old;
            hadOld_ = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            // A variable that was not set before is removed again, not left as an empty string,
            // which a search could treat differently.
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

fs::path FreshDirectory(const std::string& name)
{
    // The process number keeps test runs that go on side by side apart, and a leftover directory
    // of the same name is cleared first. The caller removes the directory when done.
    const fs::path dir = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(HelpLibrarySearch, BesideTheProgramThenHelpThenPathThenTheStartDirectory)
{
    const fs::path root = FreshDirectory("tqe_help_search");
    for (const char* dir : {"prog", "help1", "help2", "path1", "start"}) {
        fs::create_directories(root / dir);
    }
    const auto place = [&](const char* dir) { std::ofstream(root / dir / "TQE.HLP") << ".panel 1 x\n"; };
    const auto at = [&](const char* dir) { return (root / dir / "TQE.HLP").string(); };
    // No editor is started here, so the two directories the search reads are set by hand. The
    // program directory ends in a slash and the start directory does not; the last check adds one
    // there too.
    g_editor.paths.programDirectory = (root / "prog").string() + "/";
    g_editor.paths.startDirectory = (root / "start").string();
    // help1 stays empty, so the search has to go on to the second entry of the list.
    const ScopedEnv help("HELP", (root / "help1").string() + ":" + (root / "help2").string());
    // Replaces the whole PATH, so a library installed on the machine cannot be found by chance.
    const ScopedEnv path("PATH", (root / "path1").string());

    // All three candidates are there at once. Removing the current winner each time shows which
    // place comes next: prog, then help2, then path1, then start.
    place("prog");
    place("help2");
    place("path1");
    EXPECT_EQ(FindHelpLibrary("TQE.HLP"), at("prog"));
    fs::remove(root / "prog" / "TQE.HLP");
    // A directory with the library's name now stands in the first place, so a test for mere
    // existence would stop at it.
    fs::create_directory(root / "prog" / "TQE.HLP");
    EXPECT_EQ(FindHelpLibrary("TQE.HLP"), at("help2")) << "a directory of that name is no library";
    fs::remove(root / "help2" / "TQE.HLP");
    EXPECT_EQ(FindHelpLibrary("TQE.HLP"), at("path1"));
    fs::remove(root / "path1" / "TQE.HLP");
    EXPECT_EQ(FindHelpLibrary("TQE.HLP"), at("start")) << "taken whether or not it is there";
    g_editor.paths.startDirectory += "/";
    EXPECT_EQ(FindHelpLibrary("TQE.HLP"), at("start")) << "one separator";
    fs::remove_all(root);
}

// Panels the dialogs and the client ask for by number.
constexpr USHORT kPanelsAskedForDirectly[] = {2230, 2240, 2410, 2440, 2450, 2460,
                                              2470, 2490, 2510, 2520, 2920};

TEST(BuiltHelpLibrary, HoldsEveryPanelTheEditorNames)
{
    // A set, because the same panel may be named by several tables and needs checking only once.
    std::set<USHORT> needed(std::begin(kPanelsAskedForDirectly), std::end(kPanelsAskedForDirectly));
    const HelpTables& tables = EditorHelpTables();
    for (std::size_t t = 0; t < tables.tableCount; ++t) {
        for (std::size_t i = 0; i < tables.tables[t].itemCount; ++i) {
            needed.insert(tables.tables[t].items[i].extendedPanel);
        }
    }
    for (std::size_t s = 0; s < tables.subtableCount; ++s) {
        for (std::size_t i = 0; i < tables.subtables[s].itemCount; ++i) {
            needed.insert(tables.subtables[s].items[i].panel);
        }
    }
    helplib::Library library;
    std::vector<helplib::ParseError> errors;
    ASSERT_TRUE(helplib::Load(RunningEditor::BuildDirectory() + "TQE.HLP", &library, &errors));
    for (USHORT panel : needed) {
        SCOPED_TRACE(panel);
        // Asserted first because at() throws for a panel that is missing.
        ASSERT_EQ(library.panels.count(panel), 1u);
        EXPECT_FALSE(library.panels.at(panel).text.empty());
    }
    EXPECT_FALSE(library.index.empty());
    for (const auto& [id, panel] : library.panels) {
        for (const std::string& picture : panel.pictures) {
            // Folder and picture name are joined as they are, so the loaded folder has to end with
            // its separator.
            EXPECT_TRUE(fs::is_regular_file(library.pictureFolder + picture)) << id << " shows " << picture;
        }
    }
}


class EditorHelp : public RunningEditor {
protected:
    static std::string Message(ULONG id)
    {
        char text[256] = {};
        WinLoadMessage(0, 0, id, sizeof text, text);
        return text;
    }
};

TEST_F(EditorHelp, StartUpBindsTheLibraryBesideTheProgramToTheFrame)
{
    unsetenv("HELP");
    // The library must be in place before the start, since the search and the binding happen at
    // start-up.
    fs::copy_file(BuildDirectory() + "TQE.HLP", scratch_ / "TQE.HLP");
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    EXPECT_TRUE(g_editor.help.available);
    EXPECT_NE(g_editor.help.instance, NULLHANDLE);
    EXPECT_EQ(WinQueryHelpInstance(g_editor.windows.frame), g_editor.help.instance);
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
}

TEST_F(EditorHelp, MissingLibraryIsReportedAndLeavesHelpOff)
{
    // Every place of the search is made to fail before the start: the program directory does not
    // exist, HELP is unset, and both PATH and the current directory point to this empty one.
    const fs::path empty = FreshDirectory("tqe_no_help");
    const fs::path startedIn = fs::current_path();
    fs::current_path(empty);
    const ScopedEnv path("PATH", empty.string());
    unsetenv("HELP");
    // Alarms are compared with the count before the start, so sounds from earlier tests do not
    // matter.
    const int alarms = testhooks::AlarmCount(WA_ERROR);
    ASSERT_TRUE(Start("/nonexistent/tessera/tqe"));
    EXPECT_FALSE(g_editor.help.available);
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(testhooks::MessageBoxCalls().front().text, Message(10));
    EXPECT_EQ(testhooks::AlarmCount(WA_ERROR), alarms + 1);

    for (ULONG command : {kCmdUsingHelp, kCmdGeneralHelp, kCmdKeysHelp, kCmdHelpIndex}) {
        RunHelpCommand(command);
    }
    ShowHelpPanel(2230);
    // The one box is still the report from start-up: neither the four commands nor the panel
    // request may add another.
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), 1u) << "help requests do nothing";
    EXPECT_FALSE(testhooks::HelpViewerSnapshot().visible);
    // The process leaves the directory before it is deleted, so that later tests do not run in a
    // removed one.
    fs::current_path(startedIn);
    fs::remove_all(empty);
}

// F1 in the edit window: with the default keys no map takes it, and it
// brings the frame's extended help.
TEST_F(EditorHelp, AnUnboundF1InTheTextShowsTheFramesExtendedHelp)
{
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {"F1", "", false}));
    ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {"F1", "", true}));
    QMSG qmsg{};
    // No window and no message range are given, so every queued message is dispatched until none
    // is left. The help request may pass through the queue, so the viewer is looked at only
    // afterwards.
    while (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(g_editor.windows.hab, &qmsg);
    }
    const testhooks::HelpViewerView view = testhooks::HelpViewerSnapshot();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.panel, 2100);
}

// An index entry stays marked only while its topic is shown.
TEST_F(EditorHelp, TheIndexKeepsNoEntryMarkedOnceAnotherTopicIsShown)
{
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    RunHelpCommand(kCmdHelpIndex);
    ASSERT_TRUE(testhooks::ClickHelpIndexWord("新規"));
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2220);
    // Choosing a word both opens its panel and marks the word; the marked list is what the next
    // steps expect to become empty.
    EXPECT_EQ(testhooks::HelpViewerSnapshot().selectedIndexWords, std::vector<std::string>{"新規"});
    ShowHelpPanel(2230);
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2230);
    EXPECT_TRUE(testhooks::HelpViewerSnapshot().selectedIndexWords.empty());
    // Marks the word afresh, so that the check after the index command starts from a marked entry
    // and not from one already cleared.
    ASSERT_TRUE(testhooks::ClickHelpIndexWord("新規"));
    RunHelpCommand(kCmdHelpIndex);
    EXPECT_TRUE(testhooks::HelpViewerSnapshot().selectedIndexWords.empty()) << "the index asked for again";
}

TEST_F(EditorHelp, PanelFromADialogAndAnUnknownOne)
{
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    ShowHelpPanel(2230);
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2230);
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());

    const int alarms = testhooks::AlarmCount(WA_ERROR);
    // Panel 1 is not in the library. The request must be answered with message 13, owned by the
    // frame, and one alarm.
    ShowHelpPanel(1);
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(testhooks::MessageBoxCalls().front().text, Message(13));
    EXPECT_EQ(testhooks::MessageBoxCalls().front().owner, g_editor.windows.frame);
    EXPECT_EQ(testhooks::AlarmCount(WA_ERROR), alarms + 1);
}

TEST_F(EditorHelp, HelpCommandsShowWhatTheyName)
{
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    struct Case {
        ULONG command;
        USHORT panel;
        bool index;
    };
    // The commands run one after another in the same viewer, so each has to replace what the last
    // one left. The final case follows the index and checks that it is hidden again. Panel 0 means
    // that no numbered panel is shown.
    const Case cases[] = {
        {kCmdGeneralHelp, 2100, false},  // the frame's extended panel
        {kCmdKeysHelp, 2920, false},     // the panel the client names
        {kCmdHelpIndex, 0, true},
        {kCmdUsingHelp, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RunHelpCommand(c.command);
        const testhooks::HelpViewerView view = testhooks::HelpViewerSnapshot();
        EXPECT_TRUE(view.visible);
        EXPECT_EQ(view.panel, c.panel);
        EXPECT_EQ(view.indexShown, c.index);
    }
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());

    // No box was shown up to here, so the single one expected now comes from the tutorial command,
    // which shows a message and no panel.
    RunHelpCommand(kCmdTutorial);
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    const testhooks::MessageBoxCall& box = testhooks::MessageBoxCalls().front();
    EXPECT_EQ(box.text, Message(25));
    EXPECT_EQ(box.title, "Tutorial");
    EXPECT_EQ(box.windowId, 48u);
    EXPECT_EQ(box.style, MB_OK);
    EXPECT_EQ(box.owner, g_editor.windows.frame);
}

TEST_F(EditorHelp, DestroyedHelpAnswersNothing)
{
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    // The handle is saved first because DestroyHelp clears the field, and the window itself must
    // be shown to be gone.
    const HWND instance = g_editor.help.instance;
    DestroyHelp();
    EXPECT_FALSE(g_editor.help.available);
    EXPECT_EQ(g_editor.help.instance, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(g_editor.windows.hab, instance));
    // A command after the destruction must be ignored quietly: no viewer and no error box.
    RunHelpCommand(kCmdGeneralHelp);
    EXPECT_FALSE(testhooks::HelpViewerSnapshot().visible);
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
}

TEST_F(EditorHelp, APanelShowsThePicturesOfTheDialogItDescribes)
{
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    ShowHelpPanel(2510);
    const testhooks::HelpViewerView view = testhooks::HelpViewerSnapshot();
    ASSERT_EQ(view.panel, 2510);
    // The list proves that the panel names the picture; the drawn count below proves that the
    // image was really loaded.
    EXPECT_EQ(view.pictures, (std::vector<std::string>{"settings_dialog.png"}));
    EXPECT_EQ(view.picturesDrawn, 1) << "the picture is read from beside the library";
}

}  // namespace
