// What the keyword-help viewer shows: the system's manual for the book
// "man", a help library along BOOKSHELF otherwise, and the viewer window
// itself with the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/help/help_internal.h"
#include "platform/help/keyword_viewer.h"
#include "platform/testing/test_hooks.h"
#include "window_system_fixture.h"

namespace {

namespace fs = std::filesystem;

// The first argument pairs a book with the word to look up, and the answer carries a library
// together with the number of the panel to show. The count is asserted first because at() throws
// when that panel is missing.
TEST(KeywordViewer, TheManBookShowsTheSystemsManualPage)
{
    const layer::ViewerContent content = layer::KeywordViewerContent({"man", "printf"}, "/nowhere/");
    ASSERT_EQ(content.library.panels.count(content.panel), 1u);
    const std::string& text = content.library.panels.at(content.panel).text;
    // Library functions come first: the C function's page, not the command's.
    EXPECT_NE(text.find("printf(3)"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("NAME"), std::string::npos);
    // Manual formatters can print bold as a letter, a backspace and the letter again, so NAME
    // would arrive as N, backspace, N, A, backspace, A and so on, and a plain text search would
    // miss it.
    EXPECT_EQ(text.find('\b'), std::string::npos) << "no overstrikes";
}

TEST(KeywordViewer, AWordWithoutAPageSaysSo)
{
    const layer::ViewerContent content =
        layer::KeywordViewerContent({"man", "no_such_page_anywhere"}, "/nowhere/");
    const std::string& text = content.library.panels.at(content.panel).text;
    EXPECT_NE(text.find("No manual entry for no_such_page_anywhere"), std::string::npos);
}

// To the man command -k is an option that starts a keyword search. Here it has to be looked up as
// a page name like any other word, and so end in the same message as an unknown page.
TEST(KeywordViewer, AnOptionLikeWordIsOnlyAWord)
{
    const layer::ViewerContent content = layer::KeywordViewerContent({"man", "-k"}, "/nowhere/");
    EXPECT_NE(content.library.panels.at(content.panel).text.find("No manual entry for -k"), std::string::npos);
}

TEST(KeywordViewer, ABookOnTheShelfShowsThePanelItsIndexNames)
{
    // The process id in the name keeps test processes that run at the same time from sharing, or
    // removing, each other's shelf.
    const fs::path shelf = fs::temp_directory_path() / ("tqe-shelf-" + std::to_string(getpid()));
    fs::create_directories(shelf);
    // The stream is a temporary that closes at the end of this statement, so the whole book is on
    // disk before the viewer looks for it. Each .index line ties a topic to the number of a
    // .panel.
    std::ofstream(shelf / "cp2.inf") << ".panel 10 DosOpen\nOpens a file.\n.panel 11 DosClose\nCloses it.\n"
                                        ".index DosOpen 10\n.index DosClose 11\n";
    // The list is separated by colons and starts with a directory that does not exist, so the
    // search has to go on to the second entry.
    setenv("BOOKSHELF", ("/nonexistent:" + shelf.string()).c_str(), 1);
    // The plus sign joins two book names. Only cp2 is on the shelf, so none has to be passed over
    // before DosClose leads through the index to panel 11.
    const layer::ViewerContent found = layer::KeywordViewerContent({"none+cp2", "DosClose"}, "/nowhere/");
    EXPECT_EQ(found.panel, 11);
    const layer::ViewerContent missing = layer::KeywordViewerContent({"cp2", "DosRead"}, "/nowhere/");
    EXPECT_EQ(missing.panel, 10) << "the first panel, saying the topic was not found";
    EXPECT_NE(missing.library.panels.at(10).text.find("DosRead"), std::string::npos);
    // The environment belongs to the whole process, so a variable left set would reach the tests
    // that run after this one.
    unsetenv("BOOKSHELF");
    fs::remove_all(shelf);
}

class KeywordViewerWindow : public WindowSystemTest {};

TEST_F(KeywordViewerWindow, ShowsThePageItWasAskedFor)
{
    const layer::ViewerContent content = layer::KeywordViewerContent({"man", "printf"}, "/nowhere/");
    layer::HelpViewer viewer(content.title, content.library);
    // The viewer is given the whole library and then told which panel to show; the snapshot below
    // is taken only after that.
    viewer.ShowPanel(content.panel);
    const testhooks::HelpViewerView view = testhooks::HelpViewerSnapshot();
    EXPECT_TRUE(view.visible);
    EXPECT_NE(view.title.find("man printf"), std::string::npos);
    EXPECT_NE(view.text.find("printf"), std::string::npos);
    EXPECT_NE(view.text.find("NAME"), std::string::npos);
}

}  // namespace
