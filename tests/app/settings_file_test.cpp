// TQE.INI through the real start-up and shut-down: defaults without the
// file, a stored file's switches and position, and the file written whole.
#include <gtest/gtest.h>

#include "running_editor.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor_state.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "platform/cp932.h"
#include "platform/menus.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "resources/resource_tables.h"

namespace {

namespace fs = std::filesystem;

// Checks how the editor's switches, font, text field and frame position pass between memory, a
// fixed byte layout and the settings file. Some tests call the conversion functions directly; the
// others run the editor from start to stop, often over a file laid out byte by byte, and look at
// the global g_editor while it runs or at the file it leaves. Order matters there: the environment
// and any prepared file must be in place before the start, and the saved file is read after the
// stop, which writes it. One fixture sets up a program folder the editor cannot write to, changing
// the process's user ids when the tests run as root.
TEST(Switches, BitIIsSwitchI)
{
    EditorFlags flags;
    // Bits 0, 2 and 9 are set. Switches on both sides of a clear bit are checked, so a mapping
    // shifted by one place fails.
    SwitchesFromBits(0b10'0000'0101, &flags);
    EXPECT_TRUE(flags.convertAtCursor);
    EXPECT_FALSE(flags.inlineConversion);
    EXPECT_TRUE(flags.showLineNumbers);
    EXPECT_FALSE(flags.insertMode);
    EXPECT_TRUE(flags.menuBarShown);
    EXPECT_EQ(SwitchesToBits(flags), 0b10'0000'0101u);
    EXPECT_EQ(SwitchesToBits(EditorFlags{}), 0b10'1111'0000u) << "the defaults without a file";
}

class SettingsFile : public RunningEditor {
protected:
    // Hides the base class's Start and names a program inside the scratch folder, which makes that
    // folder the program folder: a TQE.INI put there beforehand is the one read, and Stored()
    // finds the one written.
    void Start()
    {
        program_ = (scratch_ / "tqe").string();
        ASSERT_TRUE(RunningEditor::Start(program_));
    }

    void Stop() { CloseAndShutDown(); }

    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // index into the bytes.
    std::vector<unsigned char> Stored()
    {
        std::ifstream in(scratch_ / "TQE.INI", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Stores v low byte first, whatever the host's byte order: 5000 is 0x1388 and becomes 88 13 00
    // 00. The caller sees to it that at + 3 lies inside the vector.
    static void Put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
    }

    std::string program_;
};

TEST_F(SettingsFile, WithoutTheFileTheDefaultsStandAndTheFileIsWrittenAtTheEnd)
{
    Start();
    const EditorFlags& f = g_editor.flags;
    EXPECT_TRUE(f.menuBarShown);
    EXPECT_FALSE(f.toolbarShown);
    EXPECT_TRUE(f.insertMode);
    EXPECT_TRUE(f.autoIndent);
    EXPECT_TRUE(f.showLineEnds);
    EXPECT_FALSE(f.showLineNumbers);
    SWP frame{};
    WinQueryWindowPos(g_editor.windows.frame, &frame);
    EXPECT_EQ(frame.cx, 500);
    EXPECT_EQ(frame.cy, 500);
    Stop();
    const std::vector<unsigned char> bytes = Stored();
    ASSERT_EQ(bytes.size(), kSettingsFileSize);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 56) << "the font record's length";
    const std::uint32_t switches = bytes[104] | bytes[105] << 8 | bytes[106] << 16 | bytes[107] << 24;
    EXPECT_EQ(switches, SwitchesToBits(EditorFlags{}));
    // Counts whatever in the scratch folder is not TQE.INI, so the test also fails if a start or
    // stop begins to leave some other file there.
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(scratch_)) {
        leftovers += entry.path().filename() != "TQE.INI";
    }
    EXPECT_EQ(leftovers, 0u) << "no temporary file is left beside the settings";
}

TEST_F(SettingsFile, StoredSwitchesAndPositionAreTakenAndKeptOnTheScreen)
{
    std::vector<unsigned char> bytes(kSettingsFileSize, 0);
    // The low byte of the font record's 16-bit length; the high byte is already zero. The font
    // record fills bytes 0 to 55, the text field 56 to 67, the frame position 68 to 103, and the
    // switches start at 104.
    bytes[0] = 56;
    // Frame position: cy 5000, cx 300, y 10, x 20 (cy is past the screen).
    Put32(bytes, 68 + 4, 5000);
    Put32(bytes, 68 + 8, 300);
    Put32(bytes, 68 + 12, 10);
    Put32(bytes, 68 + 16, 20);
    // Line numbers on, cursor-past-end (bit 7) clear, box mode on.
    Put32(bytes, 104, (1u << 2) | (1u << 8) | (1u << 9));
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before Start reads it.
    std::ofstream(scratch_ / "TQE.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    Start();
    const EditorFlags& f = g_editor.flags;
    EXPECT_TRUE(f.showLineNumbers);
    EXPECT_TRUE(f.boxMode);
    EXPECT_TRUE(f.cursorPastLineEnd) << "always on, whatever the file held";
    // Insert mode is on by default but its bit is clear in the file: a stored zero counts as a
    // value and overrides the default.
    EXPECT_FALSE(f.insertMode);
    const SWP& at = g_editor.windows.framePosition;
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.cx, 300);
    // With y at 10, the stored height of 5000 is cut to the screen's height less 10, while x, y
    // and the width stay as stored.
    EXPECT_EQ(at.y + at.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)) << "cut at the screen's edge";
    EXPECT_EQ(g_editor.view.lineNumberWidth, static_cast<LONG>(g_editor.view.cellWidth) * 5 + 1);
    Stop();
    const std::vector<unsigned char> saved = Stored();
    ASSERT_EQ(saved.size(), kSettingsFileSize);
    // Bit 7 was clear in the file that was read. The start turned the flag on, and the stop wrote
    // that state back in place of the stored one.
    EXPECT_EQ(saved[104] & (1u << 7), 1u << 7);
}

// The switch items offer the other state from the start, and a stored
// toolbar shows at once.
TEST_F(SettingsFile, StoredToolbarAndMenuBarSwitchesSetTheirItemsAndTheLayout)
{
    std::vector<unsigned char> bytes(kSettingsFileSize, 0);
    bytes[0] = 56;
    Put32(bytes, 68 + 4, 400);
    Put32(bytes, 68 + 8, 400);
    Put32(bytes, 104, 1u << 3);  // toolbar shown, menu bar hidden
    std::ofstream(scratch_ / "TQE.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    Start();
    ASSERT_TRUE(g_editor.flags.toolbarShown);
    ASSERT_FALSE(g_editor.flags.menuBarShown);
    // The buffer starts zeroed, so an item that gives no text comes back as an empty string and
    // fails the comparison instead of reading stray bytes.
    const auto text = [](USHORT id) {
        char held[64] = {};
        WinSendMsg(g_editor.windows.mainMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof held), MPFROMP(held));
        return std::string(held);
    };
    // The menu holds its texts in CP932 while this source is UTF-8, hence the conversion. With the
    // toolbar shown its item offers to remove it; with the menu bar hidden its item offers to show
    // it.
    EXPECT_EQ(text(3420), cp932::FromUtf8("消去"));
    EXPECT_EQ(text(3405), cp932::FromUtf8("メニューバー表示"));
    EXPECT_TRUE(WinIsWindowVisible(g_editor.windows.toolbarMenu));
    Stop();
}

// A system install: the user may not write the program folder.  As root
// every folder takes files, so a root test run takes the effective ids of
// "nobody" while the editor runs; any
// other user meets a folder without write permission.
class UnwritableProgramFolder : public SettingsFile {
protected:
    void SetUp() override
    {
        SettingsFile::SetUp();
        system_ = scratch_ / "system";
        config_ = scratch_ / "config";
        fs::create_directories(system_);
        fs::create_directories(config_);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            // The per-user folder must belong to the user the editor will run as, or it could not
            // create its own folder there. The program folder stays root's, which is what makes it
            // unwritable after the switch.
            ASSERT_EQ(chown(config_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
        } else {
            // Without root the ids stay as they are and uid_ stays 0; taking away every write bit
            // does the job instead.
            fs::permissions(system_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
    }

    void TearDown() override
    {
        // A failed assertion can leave the test while it still runs as the other user, so the ids
        // are put back here before anything else.
        AsOurselves();
        // Without write permission on the folder a user other than root could not delete what is
        // inside it, so the permission returns before the base class tears down.
        fs::permissions(system_, fs::perms::owner_all, fs::perm_options::add);
        SettingsFile::TearDown();
    }

    void AsTheUser()
    {
        if (uid_ != 0) {
            // Real and effective ids both (Qt refuses to run set-uid); the
            // saved ones stay root's, to come back.
            ASSERT_EQ(setresgid(gid_, gid_, 0), 0);
            ASSERT_EQ(setresuid(uid_, uid_, 0), 0);
        }
    }

    void AsOurselves()
    {
        // Does nothing when no switch was made or when root is already back, so the test may call
        // it and TearDown may call it again.
        if (uid_ != 0 && geteuid() != 0) {
            // The saved user id was left at 0, and that allows a process without privileges to
            // take 0 again for all three ids.
            ASSERT_EQ(setresuid(0, 0, 0), 0);
            ASSERT_EQ(setresgid(0, 0, 0), 0);
        }
    }

    void StartFromTheSystemFolder() { ASSERT_TRUE(RunningEditor::Start((system_ / "tqe").string())); }

    static std::vector<unsigned char> Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static void Write(const fs::path& path, const std::vector<unsigned char>& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path system_;
    fs::path config_;
    // Zero means that no change of user is needed; AsTheUser and AsOurselves both go by it.
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

TEST_F(UnwritableProgramFolder, SettingsGoToTheUserFolderAndAreReadBackFromThere)
{
    // The settings shipped beside the program: box mode on.
    std::vector<unsigned char> shipped(kSettingsFileSize, 0);
    shipped[0] = 56;
    Put32(shipped, 68 + 4, 400);
    Put32(shipped, 68 + 8, 400);
    // The defaults plus bit 8 give 0x3F0. Box mode is off by default, so finding it on proves that
    // this file was read.
    Put32(shipped, 104, SwitchesToBits(EditorFlags{}) | (1u << 8));
    // Written before AsTheUser, since afterwards the folder takes no files.
    Write(system_ / "TQE.INI", shipped);

    AsTheUser();
    StartFromTheSystemFolder();
    EXPECT_TRUE(g_editor.flags.boxMode) << "read from beside the program while the user has none";
    Stop();
    const fs::path own = config_ / "tessera" / "TQE.INI";
    std::vector<unsigned char> stored = Read(own);
    ASSERT_EQ(stored.size(), kSettingsFileSize) << own;
    EXPECT_EQ(fs::status(config_ / "tessera").permissions() & fs::perms::all, fs::perms::owner_all)
        << "the folder made for the user is his alone";
    EXPECT_EQ(Read(system_ / "TQE.INI"), shipped) << "the program folder is left as it was";

    // The user's own file is read first at the next start.
    Put32(stored, 104, SwitchesToBits(EditorFlags{}) | (1u << 2));
    Write(own, stored);
    StartFromTheSystemFolder();
    EXPECT_TRUE(g_editor.flags.showLineNumbers);
    EXPECT_FALSE(g_editor.flags.boxMode);
    Stop();
    AsOurselves();
    for (const auto& entry : fs::directory_iterator(system_)) {
        EXPECT_EQ(entry.path().filename(), "TQE.INI") << "nothing else was written beside the program";
    }
}

TEST_F(SettingsFile, AWritableProgramFolderKeepsItsSettingsEvenWhenTheUserHasOwnOnes)
{
    const fs::path config = scratch_ / "config";
    fs::create_directories(config / "tessera");
    std::vector<unsigned char> own(kSettingsFileSize, 0);
    own[0] = 56;
    // Box mode is the marker again. The scratch folder holds no TQE.INI here, so only reading this
    // per-user file could turn it on.
    Put32(own, 104, 1u << 8);
    std::ofstream(config / "tessera" / "TQE.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(own.data()), static_cast<std::streamsize>(own.size()));
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Start();
    EXPECT_FALSE(g_editor.flags.boxMode) << "the per-user file is not read for a writable program folder";
    Stop();
    EXPECT_EQ(Stored().size(), kSettingsFileSize);
}

struct PlaceCase {
    const char* name;
    LONG x, y, cx, cy;    // stored
    // The expected result; the e fields match the stored ones by name.
    LONG ex, ey, ecx, ecy;  // brought onto a 1000 x 800 screen
};

TEST(FramePlace, AStoredPositionIsBroughtOntoTheScreen)
{
    // The y axis runs upwards, so 900 lies above the screen. A frame partly past the right or top
    // edge is cut: 900 + 300 passes 1000, leaving a width of 100. One wholly outside goes to 0 on
    // that axis and keeps its size: -500 + 300 is still negative, but -100 + 300 leaves 200
    // visible and stays. In the last row position plus size exceeds 32 bits, yet the width must
    // come out as 1000 - 100 = 900.
    const PlaceCase cases[] = {
        {"OnTheScreen", 20, 10, 300, 200, 20, 10, 300, 200},
        {"PastTheRightEdgeIsCut", 900, 10, 300, 200, 900, 10, 100, 200},
        {"WhollyRightOfTheScreen", 1200, 10, 300, 200, 0, 10, 300, 200},
        {"WhollyAboveTheScreen", 20, 900, 300, 200, 20, 0, 300, 200},
        {"WhollyLeftOfTheScreen", -500, 10, 300, 200, 0, 10, 300, 200},
        {"WhollyBelowTheScreen", 20, -400, 300, 200, 20, 0, 300, 200},
        {"PartlyLeftStaysWhereItIs", -100, 10, 300, 200, -100, 10, 300, 200},
        {"NegativeSizes", 20, 10, -300, -5, 20, 10, 500, 500},
        {"NoSize", 20, 10, 0, 0, 20, 10, 500, 500},
        {"LargerThanTheScreen", 0, 0, 5000, 5000, 0, 0, 1000, 800},
        {"ASizeNearTheLargestNumberIsCutWhereItStands", 100, 10, 0x7FFFFFF0, 0x7FFFFFF0, 100, 10, 900, 790},
    };
    for (const PlaceCase& row : cases) {
        SWP stored{};
        stored.x = row.x;
        stored.y = row.y;
        stored.cx = row.cx;
        stored.cy = row.cy;
        const SWP at = KeepOnScreen(stored, 1000, 800);
        EXPECT_EQ(at.x, row.ex) << row.name;
        EXPECT_EQ(at.y, row.ey) << row.name;
        EXPECT_EQ(at.cx, row.ecx) << row.name;
        EXPECT_EQ(at.cy, row.ecy) << row.name;
    }
}

// A file cut short: each block takes the bytes that arrived and keeps the
// values of the fields they did not reach.
TEST(SettingsFileBytes, AShortFileTakesWhatArrivedOverTheDefaults)
{
    StoredSettings defaults;
    defaults.editorFont.usRecordLength = sizeof(FATTRS);
    // Eight letters, so that a shorter name laid over them leaves a visible rest.
    std::memcpy(defaults.editorFont.szFacename, "IPAGothi", 8);
    defaults.editorFont.lMaxBaselineExt = 19;
    defaults.framePosition.cx = 500;
    defaults.framePosition.cy = 500;
    defaults.switches = 0x2F0;
    // Each field checked below gets a value different from its default, so a result shows whether
    // it came from the file or was kept.
    StoredSettings stored = defaults;
    stored.editorFont.fsSelection = 7;
    // Five bytes, to include the NUL. The name starts at byte 8, so a 12-byte file brings the four
    // letters but not the NUL at byte 12, and the default's last letters remain: "Monoothi".
    std::memcpy(stored.editorFont.szFacename, "Mono", 5);
    stored.editorFont.lMaxBaselineExt = 24;
    // The fields stand in the order flags, cy, cx, y, x, which is why the height of 300 precedes
    // the width of 400.
    stored.framePosition = SWP{0, 300, 400, 10, 20, 0, 0, 0, 0};
    stored.switches = 1u << 8;
    const auto whole = SettingsFileBytes(stored);

    struct Case {
        std::size_t size;
        USHORT selection;
        const char* face;
        LONG baseline, cy, cx;
        std::uint32_t switches;
        // A block counts as read once its first byte has arrived. At 72 bytes the position, which
        // starts at 68, is read, though cy at 72 and cx at 76 keep 500.
        bool positionRead, switchesRead;
    };
    const Case cases[] = {
        {0, 0, "IPAGothi", 19, 500, 500, 0x2F0, false, false},
        {4, 7, "IPAGothi", 19, 500, 500, 0x2F0, false, false},     // the font's first fields only
        {12, 7, "Monoothi", 19, 500, 500, 0x2F0, false, false},   // the face name's first four bytes
        {72, 7, "Mono", 24, 500, 500, 0x2F0, true, false},         // the position's flags only
        {kSettingsFileSize, 7, "Mono", 24, 300, 400, 1u << 8, true, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so nothing read from one length carries over to the next.
        StoredSettings read = defaults;
        const SettingsBlocksRead blocks =
            ReadSettingsFileBytes(std::string_view(reinterpret_cast<const char*>(whole.data()), c.size), &read);
        EXPECT_EQ(blocks.fontAndText, c.size > 0) << c.size;
        EXPECT_EQ(blocks.position, c.positionRead) << c.size;
        EXPECT_EQ(blocks.switches, c.switchesRead) << c.size;
        EXPECT_EQ(read.editorFont.fsSelection, c.selection) << c.size;
        EXPECT_STREQ(read.editorFont.szFacename, c.face) << c.size;
        EXPECT_EQ(read.editorFont.lMaxBaselineExt, c.baseline) << c.size;
        EXPECT_EQ(read.framePosition.cy, c.cy) << c.size;
        EXPECT_EQ(read.framePosition.cx, c.cx) << c.size;
        EXPECT_EQ(read.switches, c.switches) << c.size;
    }
}

// The face name and the text field are taken up to their NUL: what follows
// it, or a field with none, never runs into the next field.
TEST_F(SettingsFile, FaceNameAndTextFieldAreTakenUpToTheirNul)
{
    std::vector<unsigned char> bytes(kSettingsFileSize, 0);
    bytes[0] = 56;
    const char face[] = "IPAGothic\0garbage-after-the-nul";
    // Nine letters, a NUL, 21 characters and the literal's own NUL make exactly 32 bytes, filling
    // the face name field from byte 8 to 39.
    std::memcpy(&bytes[8], face, 32);
    // The field ends at byte 67, directly before the frame position, so reading on past it would
    // take in position bytes.
    std::memset(&bytes[56], 'T', 12);  // no NUL in the text field
    Put32(bytes, 68 + 4, 400);
    Put32(bytes, 68 + 8, 400);
    std::ofstream(scratch_ / "TQE.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    Start();
    const char (&stored)[32] = g_editor.appearance.editorFont.szFacename;
    EXPECT_STREQ(stored, "IPAGothic");
    // The 32 - 9 = 23 bytes after the name must be zero, which the string comparison above cannot
    // see because it stops at the first NUL.
    EXPECT_EQ(std::vector<char>(stored + 9, stored + 32), std::vector<char>(23, '\0'));
    // Of the twelve stored letters eleven remain; the last place is given up to the terminating
    // NUL.
    EXPECT_EQ(std::string(g_editor.appearance.text), std::string(11, 'T'));
    Stop();
    const std::vector<unsigned char> saved = Stored();
    ASSERT_EQ(saved.size(), kSettingsFileSize);
    // Bytes 17 to 39 are the same 23 places in the file: the field starts at 8 and the name takes
    // nine.
    EXPECT_EQ(std::vector<unsigned char>(saved.begin() + 17, saved.begin() + 40), std::vector<unsigned char>(23, 0))
        << "written back without what followed the NUL";
    EXPECT_EQ(saved[56 + 11], 0);
}

}  // namespace
