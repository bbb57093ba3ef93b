// TBAR.CFG: the round trip of every kind with pictures and external
// functions, the reader's refusals, where the file is read from, and saving
// whole or not at all.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "../app/running_editor.h"
#include "platform/testing/test_hooks_graphics.h"
#include "launcher/tqelib.h"
#include "store/memory_pool.h"
#include "tools/toolbar_file.h"
#include "tools/toolbar_pictures.h"

namespace {

// Builds TBAR.CFG contents byte by byte and checks what the reader makes of them, either by
// calling ReadToolbarFile on a string or by putting the file in the start directory and starting
// the editor. Numbers are stored low byte first. Reading goes button by button and stops at the
// first record it refuses; the return value counts the buttons taken. The file is read while the
// editor starts, so a test that wants it loaded must call WriteHere before StartHere.
std::string U16(USHORT v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// Low word first, low byte first within it: 262, which is 0x106, becomes 06 01 00 00.
std::string U32(ULONG v) { return U16(static_cast<USHORT>(v & 0xFFFF)) + U16(static_cast<USHORT>(v >> 16)); }

// One 20-byte button record.
std::string Record(USHORT kind, USHORT number, ULONG nameLength = 0, ULONG functionFollows = 0)
{
    // The fields take 2 + 2 + 4 + 2 + 2 + 4 + 4 = 20 bytes. The name length counts the closing
    // NUL, and the name's bytes follow the record.
    return U16(kind) + U16(number) + U32(nameLength) + U16(0) + U16(0) + U32(0) + U32(functionFollows);
}

// The copy lies in the memory pool, like the texts of a real button, so the tests do not free it.
char* Text(const std::string& s) { return PoolText(s.c_str(), s.size()); }

// Building a std::string from a null pointer is undefined, so a missing text is turned into a
// visible mark for the comparison.
std::string Str(const char* s) { return s ? s : "<none>"; }

// SetUp only changes to the scratch directory and does not start the editor, which gives a test
// the chance to place its file first. Each test calls StartHere itself.
class ToolbarFile : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(saved_);
        RunningEditor::TearDown();
    }

    // Started here from the build's program directory, where the pictures
    // lie and no TBAR.CFG does.
    void StartHere() { ASSERT_TRUE(Start(BuildDirectory() + "tqe")); }

    void WriteHere(const std::string& bytes, mode_t mode = 0644)
    {
        const auto path = scratch_ / "TBAR.CFG";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // chmod sets exactly the given mode, where the mode of a newly created file would be
        // narrowed by the umask.
        chmod(path.c_str(), mode);
    }

    // A table with every button unassigned and holding its own item number. The running editor's
    // start values differ, as button 3 opens a dialog there. Entries the reader does not reach can
    // be recognised by still having these values.
    static ToolButtons StartValues()
    {
        ToolButtons buttons;
        for (int i = 0; i < kToolbarButtonCount; ++i) {
            buttons[static_cast<std::size_t>(i)] = ToolButton{kButtonUnassigned, static_cast<USHORT>(kFirstToolbarItem + i)};
        }
        return buttons;
    }

    std::filesystem::path saved_;
};

TEST_F(ToolbarFile, EveryKindComesBackAsItWasWritten)
{
    StartHere();
    ToolButtons buttons = StartValues();
    buttons[0] = ToolButton{kButtonCommand, 158};
    buttons[1] = ToolButton{kButtonDialog, 2310, Text("/pics/パイプ.bmp")};
    auto* f = static_cast<ExternalFunction*>(PoolAlloc(sizeof(ExternalFunction)));
    *f = ExternalFunction{kExternalUsePosition | kExternalNoAutoClose, 1, kSessionDosWindow | kSessionDosV,
                          10, 300, 20, 200, 0, Text("Make"), Text("/usr/bin/make"), Text("/src"),
                          Text("-f [Makefile]"), Text("IDLE_SECONDS=5\nIDLE_SENSITIVITY=100\n")};
    buttons[2] = ToolButton{kButtonExternal, 0, Text("make.ico"), f};
    // Only the program is set; the other texts are null and must come back as null, not as empty
    // strings.
    auto* partial = static_cast<ExternalFunction*>(PoolAlloc(sizeof(ExternalFunction)));
    *partial = ExternalFunction{};
    partial->program = Text("/bin/true");
    buttons[3] = ToolButton{kButtonExternal, 0, nullptr, partial};

    const std::string bytes = ToolbarFileBytes(buttons);
    ToolButtons read = StartValues();
    ASSERT_EQ(ReadToolbarFile(bytes, &read), kToolbarButtonCount);
    // Writing the result out again compares everything the file holds, including fields not
    // checked one by one below.
    EXPECT_EQ(ToolbarFileBytes(read), bytes);
    EXPECT_EQ(read[0].kind, kButtonCommand);
    EXPECT_EQ(read[0].number, 158);
    EXPECT_EQ(Str(read[1].picture), "/pics/パイプ.bmp");
    ASSERT_NE(read[2].external, nullptr);
    const ExternalFunction& g = *read[2].external;
    EXPECT_EQ(g.control, kExternalUsePosition | kExternalNoAutoClose);
    EXPECT_EQ(g.sessionType, kSessionDosWindow | kSessionDosV);
    // Packs four fields into one number, three decimal digits each: x 10, y 20, width 300 and
    // height 200 give 200300020010. The initialiser above lists them as x, width, y, height, so a
    // swapped pair shows up here.
    EXPECT_EQ(g.x + g.y * 1000 + g.width * 1000000 + g.height * 1000000000ull, 10 + 20000 + 300000000 + 200000000000ull);
    EXPECT_EQ(Str(g.title), "Make");
    EXPECT_EQ(Str(g.program), "/usr/bin/make");
    EXPECT_EQ(Str(g.workingDirectory), "/src");
    EXPECT_EQ(Str(g.parameters), "-f [Makefile]");
    EXPECT_EQ(Str(g.dosSettings), "IDLE_SECONDS=5\nIDLE_SENSITIVITY=100\n");
    EXPECT_EQ(Str(read[3].external->program), "/bin/true");
    EXPECT_EQ(read[3].external->title, nullptr);
    EXPECT_EQ(read[4].number, kFirstToolbarItem + 4);

    // A command button without a picture is its 20 bytes and nothing more.
    EXPECT_EQ(bytes.substr(0, 20), Record(kButtonCommand, 158));
    EXPECT_EQ(bytes.substr(20, 4), U16(kButtonDialog) + U16(2310));
}

TEST_F(ToolbarFile, OldKindNumbersReadAsTheNewOnes)
{
    StartHere();
    // 1030 reads as a command, 1036 as a dialog and 1031 as an external function. The last has no
    // function record behind it, so its kind is taken and its pointer stays null.
    const std::string bytes = Record(1030, 158) + Record(1036, 2313) + Record(1031, 0);
    ToolButtons read = StartValues();
    EXPECT_EQ(ReadToolbarFile(bytes, &read), 3);
    EXPECT_EQ(read[0].kind, kButtonCommand);
    EXPECT_EQ(read[1].kind, kButtonDialog);
    EXPECT_EQ(read[2].kind, kButtonExternal);
    EXPECT_EQ(read[2].external, nullptr);
}

TEST_F(ToolbarFile, RefusalsEndTheReadingAndKeepTheRest)
{
    StartHere();
    const std::string good = Record(kButtonCommand, 158);
    struct Case {
        const char* name;
        std::string bytes;
        int read;  // buttons taken before the refusal
    };
    // Most cases put one good button first, to show that it survives the refusal. Length 262 is
    // 261 letters and a NUL, just over the limit. The cut at 30 leaves the second record 10 of its
    // 20 bytes. The inner-NUL name is built with an explicit length of 4, since the literal alone
    // would end at its first NUL. The overlong function text comes with 16 + 4 + 24 = 44 bytes of
    // function record, against 20 in the cut case.
    const Case cases[] = {
        {"name length 0x7FFFFFFF", good + Record(kButtonUnassigned, 0, 0x7FFFFFFF) + "x", 1},
        {"name longer than 260 bytes", good + Record(kButtonUnassigned, 0, 262) + std::string(261, 'n') + '\0', 1},
        {"name without its NUL", good + Record(kButtonUnassigned, 0, 3) + "abc", 1},
        {"name with an inner NUL", good + Record(kButtonUnassigned, 0, 4) + std::string("a\0b\0", 4), 1},
        {"cut after 30 bytes", (good + Record(kButtonUnassigned, 0, 5) + "a.bmp").substr(0, 30), 1},
        {"unknown kind", good + Record(2040, 0), 1},
        {"dialog outside the table", good + Record(kButtonDialog, 2318), 1},
        {"function record cut", Record(kButtonExternal, 0, 0, 1) + std::string(20, '\0'), 0},
        {"function text too long", Record(kButtonExternal, 0, 0, 1) + std::string(16, '\0') + U32(0x41414141) +
                                        std::string(24, '\0'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolButtons read = StartValues();
        EXPECT_EQ(ReadToolbarFile(c.bytes, &read), c.read);
        // Starts at the refused button itself: a record that fails halfway must not leave its kind
        // or picture behind.
        for (int i = c.read; i < kToolbarButtonCount; ++i) {
            EXPECT_EQ(read[static_cast<std::size_t>(i)].kind, kButtonUnassigned);
            EXPECT_EQ(read[static_cast<std::size_t>(i)].picture, nullptr);
        }
    }
}

TEST_F(ToolbarFile, PointerFieldOfACommandButtonIsNotARecord)
{
    StartHere();
    // The last field asks for a function record only on an external button. If it counted here,
    // the reader would take the second button's bytes for one, and 2313 would not arrive as button
    // 2.
    const std::string bytes = Record(kButtonCommand, 158, 0, 0x41414141) + Record(kButtonDialog, 2313);
    ToolButtons read = StartValues();
    EXPECT_EQ(ReadToolbarFile(bytes, &read), 2);
    EXPECT_EQ(read[0].external, nullptr);
    EXPECT_EQ(read[1].number, 2313);
}

// Each mode starts the editor afresh.
class StartDirectoryFile : public ToolbarFile, public testing::WithParamInterface<mode_t> {};

TEST_P(StartDirectoryFile, IsReadOnlyWhenItIsTheUsersOwn)
{
    const mode_t mode = GetParam();
    // Written before the start, because the editor reads the file only while starting.
    WriteHere(Record(kButtonCommand, 158), mode);
    StartHere();
    const bool read = g_toolButtons[0].kind == kButtonCommand;
    // Covers both directions: 0644 must be read, while a file that its group (0664) or everyone
    // (0666) may write must be ignored.
    EXPECT_EQ(read, mode == 0644);
    if (!read) {
        EXPECT_EQ(g_toolButtons[0].number, 2312);  // the start value
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StartDirectoryFile, testing::Values(mode_t{0644}, mode_t{0666}, mode_t{0664}));

TEST_F(ToolbarFile, SaveWritesTheStartDirectoryWholeOrTellsTheFailure)
{
    StartHere();
    g_toolButtons[3] = ToolButton{kButtonCommand, 158};
    ASSERT_TRUE(SaveToolbar());
    std::ifstream in(scratch_ / "TBAR.CFG", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, ToolbarFileBytes(g_toolButtons));

    // The start directory gone: nothing written, message 22 shown.
    g_editor.paths.startDirectory = (scratch_ / "gone").string();
    // The start may already have shown messages, so only the growth by one is checked.
    const auto before = testhooks::MessageBoxCalls().size();
    EXPECT_FALSE(SaveToolbar());
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), before + 1);
    char expected[200] = {};
    // The expected text comes from the same message resource, so rewording message 22 does not
    // break the test.
    WinLoadMessage(g_editor.windows.hab, NULLHANDLE, 22, sizeof expected, expected);
    EXPECT_EQ(testhooks::MessageBoxCalls().back().text, expected);
}

TEST_F(ToolbarFile, LoadedPicturesShowOnTheirItemsAndBrokenOnesLeaveThem)
{
    const std::string picture = "/no/such/picture.bmp";
    // The name lengths include the NUL: "undo.bmp" is 8 letters, so its record says 9.
    WriteHere(Record(kButtonCommand, 158, static_cast<ULONG>(picture.size() + 1)) + picture + '\0' +
              Record(kButtonDialog, 2313, 9) + "undo.bmp" + '\0');
    StartHere();
    EXPECT_EQ(Str(g_toolButtons[0].picture), picture);  // kept although it cannot be shown
    const HWND toolbar = g_editor.windows.toolbarMenu;
    const testhooks::WindowImage undo = testhooks::ToolbarItemPicture(toolbar, kFirstToolbarItem + 1);
    // Item 1 names a picture that does not exist; `plain` below is item 5, which the file does not
    // mention.
    const testhooks::WindowImage keys = testhooks::ToolbarItemPicture(toolbar, kFirstToolbarItem);
    const testhooks::WindowImage plain = testhooks::ToolbarItemPicture(toolbar, kFirstToolbarItem + 4);
    BitmapSpace space;
    ASSERT_TRUE(CreateBitmapSpace(&space));
    const HBITMAP expected = GETBITMAP(PictureFilePath("undo.bmp").c_str(), space.ps);
    // A null name gives the path of the default picture, the one an item without its own picture
    // shows.
    const HBITMAP dflt = GETBITMAP(PictureFilePath(nullptr).c_str(), space.ps);
    ASSERT_EQ(undo.width, 16);
    EXPECT_EQ(undo.pixels, testhooks::BitmapPixels(expected).pixels);
    EXPECT_EQ(plain.pixels, testhooks::BitmapPixels(dflt).pixels);
    // Had the failed load put the default picture on item 1, the two would be equal.
    EXPECT_NE(keys.pixels, plain.pixels);  // the row's own plain picture stays
    DestroyBitmapSpace(&space);
}

}  // namespace
