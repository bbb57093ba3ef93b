// Random editing against a model: a seeded stream of key messages (typing,
// Space, Tab, Enter, the deletions, movement with and without Shift, the
// word, page and window moves, release mark, the insert / overwrite,
// block / box and auto-indent switches, copy, cut and paste, insert, delete
// and paste line) drives the real edit window over a small CP932 text with
// the default keys, and after every key the
// whole text, the cursor, the mark and the line-full refusals are compared
// with EditModel, which does the same to a list of byte strings.  Every
// step also checks what must always hold: no line over 255 bytes, the
// cursor never on a second byte, every double-byte character whole (except
// in rows that hold bytes of the text's own broken character).
//
// The keys come in runs of 1,500, or fewer where the next key could push
// the undo journal past its 2,000 records; after each run edit retrieve
// takes every edit back, the text must be byte for byte what it was when
// the run began, and the next run starts from that text (the clipboards
// keep what they held).
//
// TESSERA_RANDOM_EDIT_SEED replays another seed, TESSERA_RANDOM_EDIT_STEPS
// sets the number of keys: 100,000 by default (30,000 on the long text), in
// the sanitizer build too (the drawing calls run but render no pixels, so a
// key costs microseconds).
// A failure prints the seed, the step and the last keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "../app/running_editor.h"
#include "commands/command_id.h"
#include "commands/key_maps.h"
#include "edit_model.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/ptr_list.h"
#include "store/undo_journal.h"
#include "view/view_geometry.h"

namespace {

using model::EditModel;

constexpr std::uint64_t kDefaultSeed = 20261220;
constexpr long kDefaultSteps = 100000;
constexpr long kLongTextSteps = 30000;
constexpr long kRunLength = 1500;
constexpr std::size_t kJournalLimit = 2000;
constexpr std::size_t kOperationsShown = 12;
constexpr int kNarrowCell = 2;  // pixels per byte

// Keys the default key file leaves free, for the commands it has no key for.
constexpr char kDeleteWordBeforeKey = 'w';
constexpr char kDeleteNextWordKey = 't';
constexpr char kDeleteToLineEndKey = 'y';
constexpr char kBoxModeKey = 'b';
constexpr char kIndentModeKey = 'n';
constexpr char kNextWordKey = 'l';
constexpr char kPreviousWordKey = 'h';
constexpr char kReleaseMarkKey = 'm';
constexpr char kScrollBackKey = 'e';
constexpr char kScrollForwardKey = 'd';
constexpr char kScreenTopKey = 'i';
constexpr char kScreenBottomKey = 'j';

std::string DoubleByte(unsigned lead, unsigned second) { return {static_cast<char>(lead), static_cast<char>(second)}; }

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// ASCII, tabs, kanji and kana (with second bytes that are '\\' and '|'),
// half-width kana, an empty line, a line of exactly 255 bytes and another
// whose last byte, at 254, is a lone first byte.
std::vector<std::string> FixtureLines()
{
    const std::string kanji = DoubleByte(0x8A, 0xBF) + DoubleByte(0x8E, 0x9A);
    const std::string hyou = DoubleByte(0x95, 0x5C);  // second byte '\'
    const std::string so = DoubleByte(0x83, 0x5C);
    const std::string ku = DoubleByte(0x8B, 0x7C);    // second byte '|'
    return {
        "#include <stdio.h>",
        "\tint x = 1;  // " + kanji + " \xB6\xC5",
        "    if (value) {",
        "        call(arg, \"str\") + other;",
        "",
        DoubleByte(0x93, 0xFA) + DoubleByte(0x96, 0x7B) + hyou + so + ku + " mixed text",
        "long:" + Repeated(DoubleByte(0x82, 0xA0), 125),
        "\xCA\xDD\xB6\xB8 \xB6\xC0\xB6\xC5 and " + DoubleByte(0x91, 0x53) + DoubleByte(0x8A, 0x70),
        "broken at the end" + std::string(237, 'x') + "\x82",
        "last",
    };
}

std::string Printable(const std::string& bytes)
{
    std::ostringstream out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out << c;
        } else {
            static const char* const kHex = "0123456789ABCDEF";
            out << "\\x" << kHex[b >> 4] << kHex[b & 15];
        }
    }
    return out.str();
}

CharMsg Key(USHORT flags, USHORT character, USHORT virtualKey = 0) { return CharMsg{flags, 1, 0, character, virtualKey}; }
CharMsg VirtualKey(USHORT virtualKey, USHORT more = 0) { return Key(KC_VIRTUALKEY | more, 0, virtualKey); }
CharMsg CtrlKey(char c) { return Key(KC_CTRL, static_cast<USHORT>(c)); }

// Where the view stood before a key: the page keys move from there.
struct View {
    std::int32_t topLine;
    std::int32_t visibleRows;
};

// One key of the stream: what it is called in a failure report, the
// message sent, and what the model does with it.
struct Step {
    std::string name;
    CharMsg key;
    std::function<void(EditModel&, const View&)> apply;
};

class RandomKeys {
public:
    explicit RandomKeys(std::uint64_t seed) : random_(seed) {}

    Step Next()
    {
        if (!queued_.empty()) {
            Step next = std::move(queued_.front());
            queued_.pop_front();
            return next;
        }
        struct Choice {
            int weight;
            Step (RandomKeys::*make)();
        };
        static const Choice kChoices[] = {
            {14, &RandomKeys::Ascii},      {4, &RandomKeys::SpaceKey},   {7, &RandomKeys::DoubleByteCharacter},
            {3, &RandomKeys::HalfWidthKana}, {3, &RandomKeys::TabKey},   {5, &RandomKeys::EnterKey},
            {6, &RandomKeys::BackSpaceKey}, {5, &RandomKeys::DeleteKey}, {4, &RandomKeys::WordDeletion},
            {28, &RandomKeys::Movement},   {2, &RandomKeys::ModeKey},     {1, &RandomKeys::TypingBurst},   {7, &RandomKeys::MarkingMovement}, {5, &RandomKeys::BlockKey},
            {5, &RandomKeys::LineKey},
        };
        int total = 0;
        for (const Choice& choice : kChoices) {
            total += choice.weight;
        }
        int pick = Below(total);
        for (const Choice& choice : kChoices) {
            if (pick < choice.weight) {
                return (this->*choice.make)();
            }
            pick -= choice.weight;
        }
        return Ascii();
    }

private:
    // Not std::uniform_int_distribution: its numbers differ between
    // standard libraries, and a seed must replay the same keys everywhere.
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    Step Typed(const std::string& character, const std::string& name)
    {
        const USHORT code = character.size() == 1
                                ? static_cast<unsigned char>(character[0])
                                : static_cast<USHORT>(static_cast<unsigned char>(character[0]) |
                                                      static_cast<unsigned char>(character[1]) << 8);
        return {name, Key(KC_CHAR, code), [character](EditModel& m, const View&) { m.Type(character); }};
    }

    Step Ascii()
    {
        static const std::string kCharacters = "abcxyzABC019_(){}[]'\"=+-*/,.;:<>#";
        const std::string c(1, kCharacters[static_cast<std::size_t>(Below(static_cast<int>(kCharacters.size())))]);
        return Typed(c, "type " + c);
    }

    Step DoubleByteCharacter()
    {
        // Among them second bytes '\', '|', '@' and the ideographic space.
        static const unsigned kCharacters[][2] = {{0x82, 0xA0}, {0x8A, 0xBF}, {0x95, 0x5C}, {0x83, 0x5C},
                                                  {0x81, 0x40}, {0x88, 0x9F}, {0xE0, 0x40}, {0x8B, 0x7C}};
        const auto& c = kCharacters[Below(8)];
        const std::string bytes = DoubleByte(c[0], c[1]);
        return Typed(bytes, "type " + Printable(bytes));
    }

    Step HalfWidthKana()
    {
        static const unsigned char kKana[] = {0xA1, 0xB1, 0xDD, 0xDF};
        const std::string c(1, static_cast<char>(kKana[Below(4)]));
        return Typed(c, "type " + Printable(c));
    }

    Step ModeKey()
    {
        if (Below(3) == 0) {
            return {"auto-indent on / off", CtrlKey(kIndentModeKey), [](EditModel& m, const View&) { m.IndentKey(); }};
        }
        return {"Insert (insert / overwrite)", VirtualKey(VK_INSERT), [](EditModel& m, const View&) { m.InsertKey(); }};
    }

    // One character typed 20 to 59 times, one key after the other: lines
    // reach the 255-byte limit.
    Step TypingBurst()
    {
        const Step first = Below(2) == 0 ? Ascii() : DoubleByteCharacter();
        for (int i = Below(40) + 19; i > 0; --i) {
            queued_.push_back(first);
        }
        return first;
    }

    Step SpaceKey()
    {
        return {"Space", Key(KC_VIRTUALKEY | KC_CHAR, ' ', VK_SPACE), [](EditModel& m, const View&) { m.Space(); }};
    }
    Step TabKey() { return {"Tab", Key(KC_VIRTUALKEY | KC_CHAR, 0x09, VK_TAB), [](EditModel& m, const View&) { m.Tab(); }}; }
    Step EnterKey()
    {
        return {"Enter", Key(KC_VIRTUALKEY | KC_CHAR, 0x0D, VK_NEWLINE), [](EditModel& m, const View&) { m.Enter(); }};
    }
    Step BackSpaceKey()
    {
        return {"BackSpace", Key(KC_VIRTUALKEY | KC_CHAR, 0x08, VK_BACKSPACE), [](EditModel& m, const View&) { m.BackSpace(); }};
    }
    Step DeleteKey() { return {"Delete", VirtualKey(VK_DELETE), [](EditModel& m, const View&) { m.Delete(); }}; }

    Step WordDeletion()
    {
        switch (Below(3)) {
        case 0:
            return {"delete word before", CtrlKey(kDeleteWordBeforeKey), [](EditModel& m, const View&) { m.DeleteWordBefore(); }};
        case 1:
            return {"delete next word", CtrlKey(kDeleteNextWordKey), [](EditModel& m, const View&) { m.DeleteToNextWord(); }};
        default:
            return {"delete to line end", CtrlKey(kDeleteToLineEndKey), [](EditModel& m, const View&) { m.DeleteToLineEnd(); }};
        }
    }

    struct Move {
        const char* name;
        USHORT virtualKey;
        void (EditModel::*move)();
    };
    static constexpr Move kMoves[] = {
        {"Left", VK_LEFT, &EditModel::Left}, {"Right", VK_RIGHT, &EditModel::Right},
        {"Up", VK_UP, &EditModel::Up},       {"Down", VK_DOWN, &EditModel::Down},
        {"Home", VK_HOME, &EditModel::Home}, {"End", VK_END, &EditModel::End},
    };

    Step Movement()
    {
        // Mostly single steps; now and then to the text's first line or the
        // open line after its last.
        const int pick = Below(28);
        switch (pick) {
        case 0:
            return {"Ctrl+Home", VirtualKey(VK_HOME, KC_CTRL), [](EditModel& m, const View&) { m.FileTop(); }};
        case 1:
            return {"Ctrl+End", VirtualKey(VK_END, KC_CTRL), [](EditModel& m, const View&) { m.FileEnd(); }};
        case 2:
            return {"PageUp", VirtualKey(VK_PAGEUP),
                    [](EditModel& m, const View& v) { m.PageUp(v.topLine, v.visibleRows); }};
        case 3:
            return {"PageDown", VirtualKey(VK_PAGEDOWN),
                    [](EditModel& m, const View& v) { m.PageDown(v.topLine, v.visibleRows); }};
        case 4:
            return {"next word", CtrlKey(kNextWordKey), [](EditModel& m, const View&) { m.NextWord(); }};
        case 5:
            return {"previous word", CtrlKey(kPreviousWordKey), [](EditModel& m, const View&) { m.PreviousWord(); }};
        case 6:
            return {"screen top", CtrlKey(kScreenTopKey), [](EditModel& m, const View& v) { m.ScreenTop(v.topLine); }};
        case 7:
            return {"screen bottom", CtrlKey(kScreenBottomKey),
                    [](EditModel& m, const View& v) { m.ScreenBottom(v.topLine, v.visibleRows); }};
        case 8:
            return {"scroll forward", CtrlKey(kScrollForwardKey),
                    [](EditModel& m, const View& v) { m.ScrollForward(v.topLine, v.visibleRows); }};
        case 9:
            return {"scroll back", CtrlKey(kScrollBackKey), [](EditModel& m, const View& v) { m.ScrollBack(v.topLine); }};
        default:
            break;
        }
        const Move& move = kMoves[pick < 16 ? (pick - 10) % 4 : pick % 6];
        return {move.name, VirtualKey(move.virtualKey), [move](EditModel& m, const View&) { (m.*move.move)(); }};
    }

    Step MarkingMovement()
    {
        const Move& move = kMoves[Below(6)];
        return {std::string("Shift+") + move.name, VirtualKey(move.virtualKey, KC_SHIFT),
                [move](EditModel& m, const View&) { m.Marking(move.move); }};
    }

    Step BlockKey()
    {
        switch (Below(5)) {
        case 4:
            return {"release mark", CtrlKey(kReleaseMarkKey), [](EditModel& m, const View&) { m.ReleaseMark(); }};
        case 3:
            return {"block / box", CtrlKey(kBoxModeKey), [](EditModel& m, const View&) { m.BoxKey(); }};
        case 0:
            return {"Ctrl+Insert (copy)", VirtualKey(VK_INSERT, KC_CTRL), [](EditModel& m, const View&) { m.BlockCopy(); }};
        case 1:
            return {"Shift+Delete (cut)", VirtualKey(VK_DELETE, KC_SHIFT), [](EditModel& m, const View&) { m.BlockCut(); }};
        default:
            return {"Shift+Insert (paste)", VirtualKey(VK_INSERT, KC_SHIFT), [](EditModel& m, const View&) { m.BlockPaste(); }};
        }
    }

    Step LineKey()
    {
        switch (Below(5)) {
        case 0:
        case 1:
            return {"Ctrl+O (insert line)", CtrlKey('o'), [](EditModel& m, const View&) { m.InsertLine(); }};
        case 2:
        case 3:
            return {"Ctrl+K (delete line)", CtrlKey('k'), [](EditModel& m, const View&) { m.DeleteLine(); }};
        default:
            return {"Ctrl+U (paste line)", CtrlKey('u'), [](EditModel& m, const View&) { m.PasteLine(); }};
        }
    }

    std::mt19937_64 random_;
    std::deque<Step> queued_;
};

long StepsToRun(long defaultSteps)
{
    const char* text = std::getenv("TESSERA_RANDOM_EDIT_STEPS");
    return text != nullptr ? std::strtol(text, nullptr, 10) : defaultSteps;
}

std::uint64_t Seed()
{
    const char* text = std::getenv("TESSERA_RANDOM_EDIT_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

class RandomEditing : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        // The keys a new user starts with: the key file the build puts
        // beside the program.
        std::filesystem::copy_file(BuildDirectory() + "KEY.CFG", scratch_ / "KEY.CFG",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The editor on a file of `lines`, set up for the model.
    void StartOn(const std::vector<std::string>& lines)
    {
        // Narrow cells: a window of ordinary size holds all 256 columns.
        testhooks::UseFixedCellFont(kNarrowCell, kNarrowCell * 3, kNarrowCell * 2);
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line + "\r\n";
        }
        ASSERT_TRUE(StartOnFile("random.txt", bytes));
        // Wide enough for all 256 columns: the view never scrolls sideways.
        WinSetWindowPos(g_editor.windows.frame, HWND_TOP, 0, 0, 270 * kNarrowCell, 80, SWP_SIZE);
        Settle();
        ASSERT_GT(g_editor.view.editRect.xRight, 257 * kNarrowCell);
        ASSERT_GT(g_editor.view.visibleRows, 3);
        // The editor still makes every drawing call of every key; only the
        // pixels are left out, which cost many times what the keys do.
        testhooks::SkipPixels(true);
        // The word moves and deletions, the moves within the window, release
        // mark and the block / box and auto-indent switches have no default
        // keys: the user gives them some.
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kDeleteWordBeforeKey, cmd::kDeleteLeft));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kDeleteNextWordKey, cmd::kDeleteNextWord));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kDeleteToLineEndKey, cmd::kDeleteRight));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kBoxModeKey, cmd::kBlockBoxToggle));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kIndentModeKey, cmd::kIndentModeToggle));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kNextWordKey, cmd::kNextWord));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kPreviousWordKey, cmd::kPreviousWord));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kReleaseMarkKey, cmd::kReleaseMark));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kScrollBackKey, cmd::kScrollUp));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kScrollForwardKey, cmd::kScrollDown));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kScreenTopKey, cmd::kScreenTop));
        ASSERT_TRUE(BindKey(g_keyMaps.ctrlCharacters, kScreenBottomKey, cmd::kScreenEnd));
        g_editor.flags.insertMode = true;
        g_editor.flags.autoIndent = true;
        g_editor.flags.boxMode = false;
        g_editor.flags.cursorPastLineEnd = true;
        g_editor.flags.tabCount = 4;
    }

    void TearDown() override
    {
        DropUndoJournal();  // its records are pool blocks
        testhooks::SkipPixels(false);
        RunningEditor::TearDown();
    }

    void Press(const CharMsg& key)
    {
        WinSendMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(key), CharMsgMp2(key));
        Settle();
    }

public:
    // Row i of the text (the open line after the last), the line being
    // edited as the line buffer holds it.
    static std::string_view EditorRow(std::int32_t i)
    {
        if (i == CurrentLineIndex()) {
            return {g_editor.text.buffer->data, g_editor.text.buffer->length};
        }
        const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, i);
        return entry && entry->text != nullptr ? std::string_view(entry->text, entry->length) : std::string_view();
    }
    static std::int32_t EditorRowCount() { return g_editor.text.lines->count.load() + 1; }

protected:
    void Drive(const std::vector<std::string>& fixture, long defaultSteps);

    // The records of the journal, and the one that the line being edited
    // will leave when it is committed.
    static std::size_t JournalCount()
    {
        const bool pending = g_editor.text.buffer->dirty != 0 || g_editor.text.lines->inserted != 0;
        return (UndoJournal() == nullptr ? 0 : UndoJournal()->count) + (pending ? 1 : 0);
    }
};

// What differs between the editor and the model, or breaks a rule; empty
// when all is well.
std::string Mismatch(const EditModel& m, int alarms, int messages)
{
    std::ostringstream out;
    const std::vector<model::Row>& expected = m.Rows();
    const auto count = static_cast<std::size_t>(RandomEditing::EditorRowCount());
    if (count != expected.size()) {
        out << "the text has " << count << " rows, the model " << expected.size() << "\n";
    }
    bool shown = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view row = RandomEditing::EditorRow(static_cast<std::int32_t>(i));
        if (i < expected.size() && row != expected[i].bytes && !shown) {
            out << "row " << i << "\n  editor: \"" << Printable(std::string(row)) << "\"\n  model:  \""
                << Printable(expected[i].bytes) << "\"\n";
            shown = true;
        }
        if (row.size() > 255) {
            out << "row " << i << " holds " << row.size() << " bytes\n";
        }
        if (i < expected.size() && !expected[i].broken && !model::CharactersWhole(row)) {
            out << "row " << i << " breaks a double-byte character: \"" << Printable(std::string(row)) << "\"\n";
        }
    }
    const model::Position cursor = m.Cursor();
    const std::int32_t line = CurrentLineIndex();
    const int column = CursorBytePosition();
    if (line != cursor.line || column != cursor.column) {
        out << "cursor at " << line << ":" << column << ", the model at " << cursor.line << ":" << cursor.column
            << "\n";
        out << "  on \"" << Printable(std::string(RandomEditing::EditorRow(line))) << "\"\n";
    }
    if (static_cast<std::size_t>(line) < count) {
        const std::string_view row = RandomEditing::EditorRow(line);
        // Right over a lone first byte at 254 stops at 255, after the line.
        const bool afterBrokenEnd = column >= static_cast<int>(row.size()) &&
                                    static_cast<std::size_t>(line) < expected.size() &&
                                    expected[static_cast<std::size_t>(line)].broken;
        if (model::IsSecondByteAt(row, column) && !afterBrokenEnd) {
            out << "the cursor stands on a second byte\n";
        }
    }
    if (g_editor.view.leftColumn != 0) {
        out << "the view scrolled sideways to column " << g_editor.view.leftColumn << "\n";
    }
    if (g_editor.flags.markActive != m.MarkActive()) {
        out << "mark " << (g_editor.flags.markActive ? "active" : "gone") << ", in the model "
            << (m.MarkActive() ? "active" : "gone") << "\n";
    }
    if (alarms != m.Alarms() || messages != m.FullLineMessages()) {
        out << alarms << " alarms and " << messages << " messages, the model " << m.Alarms() << " and "
            << m.FullLineMessages() << " (line full)\n";
        if (!testhooks::MessageBoxCalls().empty()) {
            const testhooks::MessageBoxCall& last = testhooks::MessageBoxCalls().back();
            out << "the last message: \"" << Printable(last.text) << "\" titled \"" << Printable(last.title) << "\"\n";
        }
    }
    return out.str();
}

void RandomEditing::Drive(const std::vector<std::string>& fixture, long defaultSteps)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(fixture));
    const std::uint64_t seed = Seed();
    const long steps = StepsToRun(defaultSteps);
    RandomKeys keys(seed);
    EditModel expected(fixture);
    std::deque<std::string> recent;
    const int alarmsBefore = testhooks::AlarmCount(WA_WARNING);
    const std::size_t messagesBefore = testhooks::MessageBoxCalls().size();
    const auto remember = [&](const std::string& name) {
        recent.push_back(name);
        while (recent.size() > kOperationsShown) {
            recent.pop_front();
        }
    };
    const auto report = [&](long step, const std::string& what) {
        std::ostringstream out;
        out << "seed " << seed << " (TESSERA_RANDOM_EDIT_SEED), step " << step << ":\n" << what << "last keys:";
        for (const std::string& name : recent) {
            out << "\n  " << name;
        }
        return out.str();
    };
    const auto takeBackRun = [&](long step, const std::vector<model::Row>& start) {
        const std::size_t records = JournalCount();
        ASSERT_LT(records, kJournalLimit) << report(step, "the run outgrew the undo journal\n");
        for (std::size_t pressed = 0; JournalCount() > 0; ++pressed) {
            ASSERT_LE(pressed, records) << report(step, "edit retrieve does not empty the journal\n");
            const std::size_t before = JournalCount();
            Press(CtrlKey('z'));
            ASSERT_LT(JournalCount(), before) << report(step, "edit retrieve took nothing back\n");
        }
        std::vector<std::string> rows;
        std::vector<std::string> startBytes;
        for (std::int32_t i = 0; i < EditorRowCount(); ++i) {
            rows.emplace_back(EditorRow(i));
        }
        for (const model::Row& row : start) {
            startBytes.push_back(row.bytes);
        }
        ASSERT_EQ(rows, startBytes) << report(step, "edit retrieve did not restore the run's text\n");
        Press(VirtualKey(VK_HOME, KC_CTRL));
        expected.Restore(start);
        expected.FileTop();
        remember("(edit retrieve to the run's start, Ctrl+Home)");
    };

    std::vector<model::Row> runStart = expected.Rows();
    long runSteps = 0;
    for (long step = 1; step <= steps; ++step) {
        // A key changes at most the lines of the mark (a cut) and those it
        // pastes, plus a few: a run ends sooner than its 1,500 keys where
        // that could push the journal past its bound.
        const std::size_t mostRecords = expected.MarkedLines() + expected.ClipboardLines() + 3;
        if (runSteps > 0 && JournalCount() + mostRecords >= kJournalLimit) {
            takeBackRun(step - 1, runStart);
            if (HasFatalFailure()) {
                return;
            }
            runStart = expected.Rows();
            runSteps = 0;
        }
        ++runSteps;
        Step next = keys.Next();
        remember(next.name);
        const View before{g_editor.view.topLine, g_editor.view.visibleRows};
        try {
            Press(next.key);
        } catch (const std::exception& e) {
            FAIL() << report(step, std::string("the key threw ") + e.what() + " (the program would end)\n");
        }
        next.apply(expected, before);
        const std::string wrong =
            Mismatch(expected, testhooks::AlarmCount(WA_WARNING) - alarmsBefore,
                     static_cast<int>(testhooks::MessageBoxCalls().size() - messagesBefore));
        ASSERT_TRUE(wrong.empty()) << report(step, wrong);
        if (runSteps == kRunLength || step == steps) {
            takeBackRun(step, runStart);
            if (HasFatalFailure()) {
                return;
            }
            runStart = expected.Rows();
            runSteps = 0;
        }
    }
}

TEST_F(RandomEditing, KeysAgreeWithTheModelAndEditRetrieveRestoresEveryRun) { Drive(FixtureLines(), kDefaultSteps); }

// Past the 1,024 lines of the line index's first chunk, which every line
// put into it splits.  Comparing a thousand lines after every key costs
// more, so this text takes fewer keys.
TEST_F(RandomEditing, OnATextLongerThanAChunkOfTheLineIndex)
{
    std::vector<std::string> lines;
    while (lines.size() < 1030) {
        for (const std::string& line : FixtureLines()) {
            lines.push_back(line);
        }
    }
    Drive(lines, kLongTextSteps);
}

}  // namespace
