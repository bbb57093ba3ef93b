// KEY.CFG: the bytes of the file, what the reader refuses, the bindings
// saved and read back at the next start, the default key file the build
// puts beside the program, and the keys help that lists its keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../app/running_editor.h"
#include "commands/command_registry.h"
#include "commands/key_file.h"
#include "commands/key_file_format.h"
#include "commands/key_maps.h"
#include "commands/key_table.h"
#include "platform/help/help_library.h"
#include "platform/keys.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A section holding `records` (key, command) with the unused byte 0; its
// count is the number of records unless `count` says otherwise.
Bytes Section(std::vector<std::pair<std::uint8_t, std::int16_t>> records, int count = -1)
{
    // A negative `count` means the true number of records. Any other value is written as it is,
    // which lets a case claim more records than follow. The four bytes go out low byte first, so
    // one record {0x41, 130} becomes 1 0 0 0 41 0 82 0 in hexadecimal.
    const auto n = static_cast<std::uint32_t>(count < 0 ? records.size() : count);
    Bytes bytes = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
                   static_cast<std::uint8_t>(n >> 24)};
    for (const auto& [key, command] : records) {
        // Made unsigned before it is split, so a negative command keeps its two's complement
        // bytes: -2 is stored as FE FF.
        const auto c = static_cast<std::uint16_t>(command);
        bytes.insert(bytes.end(), {key, 0, static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8)});
    }
    return bytes;
}

// Puts sections and loose bytes one after another without padding, so a part such as Bytes{0x43,
// 0} can stand for a record cut in the middle.
Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// `records` is what the parser must return, each as section index, key and command.
struct ParseCase {
    const char* name;
    Bytes bytes;
    std::vector<KeyFileRecord> records;
};

// Makes a failing row print its name instead of its raw bytes. The same is done for the other case
// types below.
void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

// An empty section is still four bytes of count. It must be defined before the tables that use it,
// as objects in one source file are initialised in the order of their definitions.
const Bytes kNone = Section({});

// The parser keeps whole records and does not judge them: -2 comes back as stored, and refusing it
// is left to the reader tested further down. With the count 0x7FFFFFFF, ten bytes follow, which
// give two records of four bytes and a rest of two that is dropped. Six bytes in all leave two
// after the count, too few for a record. A file may also end before its sixth section, as the last
// row's does.
const ParseCase kParseCases[] = {
    {"NoBytes", {}, {}},
    {"TruncatedToSixBytes", Bytes{1, 0, 0, 0, 0x41, 0}, {}},
    {"OneRecordInTheFirstSection", Join({Section({{0x41, 130}}), kNone, kNone, kNone, kNone, kNone}),
     {{0, 0x41, 130}}},
    {"ACountPastTheDataKeepsTheWholeRecordsAndEndsTheFile",
     Join({Section({{0x41, 130}, {0x42, 101}}, 0x7FFFFFFF), Bytes{0x43, 0}}), {{0, 0x41, 130}, {0, 0x42, 101}}},
    {"EverySectionInFileOrder",
     Join({Section({{'a', 101}}), Section({{VK_F2, 102}}), Section({{'b', 103}}), Section({{VK_F3, 106}}),
           Section({{VK_F4, 107}}), Section({{VK_F5, 108}})}),
     {{0, 'a', 101}, {1, VK_F2, 102}, {2, 'b', 103}, {3, VK_F3, 106}, {4, VK_F4, 107}, {5, VK_F5, 108}}},
    {"BytesAfterTheSixSectionsAreNoPartOfIt",
     Join({kNone, kNone, kNone, kNone, kNone, Section({{VK_F5, 108}}), Section({{VK_F6, 109}})}),
     {{5, VK_F5, 108}}},
    {"NegativeCommandAsStored", Join({Section({{'a', -2}})}), {{0, 'a', -2}}},
};

class ParseKeyFileBytes : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyFileBytes, Row)
{
    const ParseCase& row = GetParam();
    EXPECT_EQ(ParseKeyFile(row.bytes.data(), row.bytes.size()), row.records);
}

INSTANTIATE_TEST_SUITE_P(KeyFile, ParseKeyFileBytes, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(KeyFileBytes, BoundEntriesOnlyTheLastOfTheMapFirst)
{
    // The map is filled before anything is bound, because BindKey sets the command of an entry
    // that is already there and reports failure for a key the map lacks.
    std::vector<KeyMapEntry> characters(kCharacterMapEntries);
    FillCharacterMap(characters.data());
    ASSERT_TRUE(BindKey(characters.data(), 'A', 130));
    ASSERT_TRUE(BindKey(characters.data(), 'z', 101));
    // A null map is written as an empty section, so the file still has six.
    const Bytes bytes = KeyFileBytes({characters.data(), nullptr, nullptr, nullptr, nullptr, nullptr});
    // 'A' comes before 'z' in the map but after it in the file, since the writer goes from the end
    // of the map to its start. Unbound entries are left out, hence a count of 2.
    EXPECT_EQ(bytes, Join({Section({{'z', 101}, {'A', 130}}), kNone, kNone, kNone, kNone, kNone}));
}

// The running editor for the reader's refusals and the round trip through
// the next start.
class KeyConfig : public RunningEditor {
protected:
    // The same path at each start, so that an editor started after Stop finds the KEY.CFG its
    // predecessor saved.
    void StartHere() { ASSERT_TRUE(Start((scratch_ / "tqe").string())); }
    void Stop() { CloseAndShutDown(); }

    // Has to be called before StartHere, since the file is read when the editor starts.
    void WriteKeyFile(const Bytes& bytes)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any editor opens it.
        std::ofstream(scratch_ / "KEY.CFG", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened gives no bytes instead of an error, so callers check the size
    // before they look at the content.
    Bytes StoredKeyFile()
    {
        std::ifstream in(scratch_ / "KEY.CFG", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Every entry of the six maps, in file order.
    static std::vector<std::vector<KeyMapEntry>> AllMaps()
    {
        std::vector<std::vector<KeyMapEntry>> maps;
        for (KeyMapEntry* KeyMaps::*map : kKeyFileOrder) {
            std::vector<KeyMapEntry> entries;
            for (const KeyMapEntry* e = g_keyMaps.*map; e->key != 0; ++e) {
                entries.push_back(*e);
            }
            maps.push_back(std::move(entries));
        }
        return maps;
    }
};

struct RefusalCase {
    const char* name;
    Bytes bytes;
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

// Each file binds Alt+"b" to 130, which must come through, beside what is
// refused; the refused record never reaches a map.
const RefusalCase kRefusals[] = {
    {"UnknownCommandNumber", Join({Section({{'a', 105}, {'b', 130}})})},
    {"CommandZeroAndNegative", Join({Section({{'a', 0}, {'c', -130}, {'b', 130}})})},
    {"CharacterTheMapDoesNotHold", Join({Section({{0x20, 130}, {0x7F, 130}, {'b', 130}})})},
    {"VirtualKeyTheMapDoesNotHold",
     Join({Section({{'b', 130}}), Section({{VK_NEWLINE, 130}, {0x99, 130}})})},
    {"FileCutInsideTheSecondSection", Join({Section({{'b', 130}}), Bytes{3, 0, 0, 0, VK_F2, 0, 130}})},
};

// KeyConfig is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base.
class KeyConfigRefusal : public KeyConfig, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(KeyConfigRefusal, SkipsTheRecordAndKeepsTheRest)
{
    WriteKeyFile(GetParam().bytes);
    StartHere();
    // In the first three rows 'b' stands after the refused records, so finding it shows that the
    // reader went on. In the other two it stands in the section before the trouble.
    EXPECT_EQ(LookupKey(g_keyMaps.altCharacters, 'b'), 130);
    EXPECT_EQ(LookupKey(g_keyMaps.altCharacters, 'a'), 0);
    EXPECT_EQ(LookupKey(g_keyMaps.altCharacters, 'c'), 0);
    // The cut row claims three records but holds three bytes of the first, so F2 must stay unbound
    // although its key byte was there.
    EXPECT_EQ(LookupKey(g_keyMaps.altVirtualKeys, VK_F2), 0);
    // The file is laid over the default maps and does not replace them: keys it does not mention
    // keep their commands.
    EXPECT_EQ(LookupKey(g_keyMaps.virtualKeys, VK_INSERT), cmd::kInsertKey) << "the defaults stay";
    EXPECT_EQ(LookupKey(g_keyMaps.shiftVirtualKeys, VK_INSERT), cmd::kBlockPaste);
}

INSTANTIATE_TEST_SUITE_P(KeyFile, KeyConfigRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(KeyConfig, SavedBindingsComeBackAtTheNextStart)
{
    StartHere();
    // The map is named by a pointer to member, so one loop can bind keys in different maps.
    struct Change {
        KeyMapEntry* KeyMaps::*map;
        std::uint8_t key;
        std::int16_t command;
    };
    const Change changes[] = {
        {&KeyMaps::altCharacters, 'A', 130},
        {&KeyMaps::altVirtualKeys, VK_F2, 101},
        {&KeyMaps::ctrlCharacters, 's', 103},
        {&KeyMaps::ctrlCharacters, 's', 101},  // bound twice: the last one stands
        {&KeyMaps::ctrlVirtualKeys, VK_F3, 127},
        {&KeyMaps::shiftVirtualKeys, VK_F4, 165},
        {&KeyMaps::virtualKeys, VK_F5, 164},
        {&KeyMaps::virtualKeys, VK_DELETE, 0},  // a default unbound
    };
    for (const Change& change : changes) {
        // A false result means the map has no such key. Stopping here keeps the comparison below
        // from passing on a change that was never made.
        ASSERT_TRUE(BindKey(g_keyMaps.*change.map, change.key, change.command));
    }
    // Taken after the changes, so it is what the next start should give back, apart from the
    // unbound key handled below.
    const auto before = AllMaps();
    ASSERT_TRUE(SaveKeyConfig());
    const Bytes stored = StoredKeyFile();
    ASSERT_GE(stored.size(), 8u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 8), (Bytes{1, 0, 0, 0, 'A', 0, 130, 0}))
        << "the first section holds Alt+\"A\" and 130";
    // The first editor must be down before the second starts, otherwise the maps would not be
    // built anew from the defaults and the file.
    Stop();

    StartHere();
    auto expected = before;
    // An unbound key is not written: the next start binds it by default.
    for (KeyMapEntry& e : expected[5]) {
        if (e.key == VK_DELETE) {
            e.command = cmd::kDelete;
        }
    }
    EXPECT_EQ(AllMaps(), expected);
}

TEST_F(KeyConfig, AFailedSaveSaysSoAndLeavesNothingBehind)
{
    StartHere();
    // A directory where the file should be: it cannot be replaced.
    fs::create_directory(scratch_ / "KEY.CFG");
    EXPECT_FALSE(SaveKeyConfig());
    EXPECT_TRUE(fs::is_directory(scratch_ / "KEY.CFG"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch_)) {
        names.push_back(entry.path().filename().string());
    }
    // A temporary file left by the failed save would show here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"KEY.CFG"});
}

// Reads the table from the source tree, reached from the test data directory. A wrong path gives
// an empty string, which the check for empty rows turns into a failure.
std::string DefaultKeyTableText()
{
    std::ifstream in(fs::path(TESSERA_TEST_DATA) / "../../src/commands/default_keys.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Uses EXPECT, as an ASSERT can stand only in a function that returns void. After a parse error
// the caller still gets the rows read so far.
std::vector<KeyTableRow> DefaultKeyTable()
{
    std::vector<KeyTableRow> rows;
    std::string error;
    EXPECT_TRUE(ParseKeyTable(DefaultKeyTableText(), &rows, &error)) << error;
    return rows;
}

TEST_F(KeyConfig, TheDefaultKeyFileBesideTheProgramGivesTheTableAndKeepsTheOtherDefaults)
{
    // Copied before the start, so the editor loads the file the build produced. The loop then
    // compares it with the table it should agree with.
    fs::copy_file(BuildDirectory() + "KEY.CFG", scratch_ / "KEY.CFG");
    StartHere();
    const std::vector<KeyTableRow> rows = DefaultKeyTable();
    ASSERT_FALSE(rows.empty());
    for (const KeyTableRow& row : rows) {
        SCOPED_TRACE(row.printed);
        EXPECT_EQ(LookupKey(g_keyMaps.*row.map, row.key), row.command);
        // The reader skips records with unknown command numbers, so a table row naming one would
        // give a key that does nothing.
        EXPECT_TRUE(CommandRegistered(static_cast<CommandId>(row.command)));
    }
    struct Expected {
        KeyMapEntry* KeyMaps::*map;
        std::uint8_t key;
        CommandId command;
    };
    // What a newcomer reaches for, and every default of a start without a file.
    const Expected keys[] = {
        {&KeyMaps::altVirtualKeys, VK_BACKSPACE, cmd::kEditRetrieve},
        {&KeyMaps::ctrlCharacters, 's', cmd::kSave},
        {&KeyMaps::ctrlCharacters, 'f', cmd::kRegisterSearchString},
        {&KeyMaps::virtualKeys, VK_F3, cmd::kRepeatSearch},
        {&KeyMaps::ctrlCharacters, 'g', cmd::kGoToLine},
        {&KeyMaps::ctrlCharacters, 'R', cmd::kRecordMacro},
        {&KeyMaps::ctrlCharacters, 'P', cmd::kRunMacro},
        {&KeyMaps::virtualKeys, VK_INSERT, cmd::kInsertKey},
        {&KeyMaps::virtualKeys, VK_ENTER, cmd::kNewLine},
        {&KeyMaps::ctrlVirtualKeys, VK_HOME, cmd::kFileTop},
        {&KeyMaps::ctrlVirtualKeys, VK_INSERT, cmd::kBlockCopy},
        {&KeyMaps::shiftVirtualKeys, VK_DELETE, cmd::kBlockDelete},
    };
    for (const Expected& key : keys) {
        // Converted to int so that a failure prints the key's number and not a character.
        EXPECT_EQ(LookupKey(g_keyMaps.*key.map, key.key), key.command) << int(key.key);
    }
    EXPECT_EQ(LookupKey(g_keyMaps.virtualKeys, VK_F1), 0) << "F1 is left to help";
}

struct TableErrorCase {
    const char* name;
    const char* text;
    const char* error;
};

void PrintTo(const TableErrorCase& row, std::ostream* out) { *out << row.name; }

const TableErrorCase kTableErrors[] = {
    {"UnknownGroup", "# c\n\nMETA+ \"s\" 101 Meta+S\n", "line 3: unknown group META+"},
    {"UnknownKey", "VRTL F13 101 F13\n", "line 1: unknown key F13"},
    {"CharacterInAVirtualKeyGroup", "SHIFT+ \"s\" 101 S\n", "line 1: no character key \"s\" in group SHIFT+"},
    {"CharacterOutsideTheMap", "CTRL+ \" \" 101 x\n", "line 1: unknown key \""},
    {"BadNumber", "CTRL+ \"s\" 10x Ctrl+S\n", "line 1: bad command number 10x"},
    {"NumberOutOfRange", "CTRL+ \"s\" 300 Ctrl+S\n", "line 1: bad command number 300"},
    {"MissingPrintedKey", "CTRL+ \"s\" 101\n", "line 1: a binding needs a group, a key, a command and the key as printed"},
};

class KeyTableErrors : public ::testing::TestWithParam<TableErrorCase> {};

TEST_P(KeyTableErrors, Row)
{
    std::vector<KeyTableRow> rows;
    std::string error;
    EXPECT_FALSE(ParseKeyTable(GetParam().text, &rows, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(KeyTable, KeyTableErrors, ::testing::ValuesIn(kTableErrors),
                         [](const ::testing::TestParamInfo<TableErrorCase>& info) { return info.param.name; });

TEST(KeysHelp, NamesEveryKeyOfTheDefaultKeyFile)
{
    helplib::Library library;
    std::vector<helplib::ParseError> errors;
    ASSERT_TRUE(helplib::Load(RunningEditor::BuildDirectory() + "TQE.HLP", &library, &errors));
    // An ASSERT, because at() below throws when the panel is absent.
    ASSERT_EQ(library.panels.count(2920), 1u);
    const std::string& text = library.panels.at(2920).text;
    for (const KeyTableRow& row : DefaultKeyTable()) {
        // The search is for the key as the table prints it, such as Ctrl+S, so the help has to use
        // the same spelling. The table line in the message tells which row to look up.
        EXPECT_NE(text.find(row.printed), std::string::npos) << row.printed << " (table line " << row.line << ")";
    }
}

}  // namespace
