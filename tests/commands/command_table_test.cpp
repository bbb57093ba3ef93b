// The command table as start-up builds it: the 68 commands in their order,
// each named by the string table, the two pairs that share a handler, and
// RunCommand's answers for numbers nobody registered.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../app/running_editor.h"
#include "commands/command_registry.h"

namespace {

// Registration order, as the key-assignment dialog lists the commands.
const std::vector<CommandId> kOrder = {
    134, 65,  56,  67,  66,  68,  61,  62,  63,  64,  59,  60,  55,  57,  58,  112, 111,
    108, 109, 110, 136, 160, 161, 116, 117, 120, 130, 125, 126, 132, 133, 140, 137, 138,
    139, 106, 107, 101, 103, 102, 157, 158, 153, 156, 154, 155, 150, 151, 152, 162, 127,
    163, 123, 124, 214, 217, 216, 215, 200, 201, 165, 166, 167, 164, 210, 211, 212, 213,
};

class CommandTableTest : public RunningEditor {
protected:
    // Starts the editor without a file, so the tests see the table that start-up filled rather
    // than one built here.
    void SetUp() override
    {
        RunningEditor::SetUp();
        ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    }

    // WinLoadString returns the number of bytes loaded, without the closing zero, and 0 if there
    // is no such string; a missing name therefore comes back empty.
    static std::string Name(CommandId id)
    {
        char text[64] = {};
        const LONG length = WinLoadString(g_editor.windows.hab, NULLHANDLE, id, sizeof text, text);
        return std::string(text, static_cast<std::size_t>(length));
    }

    // Returns the first entry with this number, or nullptr if there is none.
    static CommandHandler HandlerOf(CommandId id)
    {
        for (std::uint16_t i = 0; i < g_commandTable.count; ++i) {
            if (g_commandTable.entries[i].command == id) {
                return g_commandTable.entries[i].handler;
            }
        }
        return nullptr;
    }

    // Static because handlers are plain functions without arguments. It outlives a single test, so
    // the test that counts sets it to 0 first.
    static int ran;
    static void Note() { ++ran; }
    // Adds two so that the sum tells which handler ran: 1 for Note alone, 2 for this one alone, 3
    // for both.
    static void NoteTwice() { ran += 2; }
};

int CommandTableTest::ran = 0;

TEST_F(CommandTableTest, HoldsTheSixtyEightCommandsInOrderEachWithAName)
{
    std::vector<CommandId> order;
    for (std::uint16_t i = 0; i < g_commandTable.count; ++i) {
        order.push_back(g_commandTable.entries[i].command);
        EXPECT_NE(g_commandTable.entries[i].handler, nullptr);
        EXPECT_FALSE(Name(g_commandTable.entries[i].command).empty()) << order.back();
    }
    // Comparing whole vectors catches a missing, extra or repeated command as well as a wrong
    // order.
    EXPECT_EQ(order, kOrder);
    // "ｲﾝﾃﾞﾝﾄﾓ-ﾄﾞ切換" first, "ヘルプメニュー" last.
    EXPECT_EQ(Name(order.front()), "\xB2\xDD\xC3\xDE\xDD\xC4\xD3-\xC4\xDE\x90\xD8\x8A\xB7");
    EXPECT_EQ(Name(order.back()), "\x83\x77\x83\x8B\x83\x76\x83\x81\x83\x6A\x83\x85\x81\x5B");
}

TEST_F(CommandTableTest, OnlyLineStartAndLineEndShareTheirHandlers)
{
    EXPECT_EQ(HandlerOf(57), HandlerOf(112));
    EXPECT_EQ(HandlerOf(58), HandlerOf(111));
    // Also rules out that the lookups above were equal merely because all of them found nothing.
    EXPECT_NE(HandlerOf(57), HandlerOf(58));
    std::set<CommandHandler> handlers;
    for (std::uint16_t i = 0; i < g_commandTable.count; ++i) {
        handlers.insert(g_commandTable.entries[i].handler);
    }
    // The set keeps one copy of each handler: 68 commands less the two pairs gives 66, and a
    // further shared handler would make it smaller.
    EXPECT_EQ(handlers.size(), kOrder.size() - 2);
}

TEST_F(CommandTableTest, NumbersNobodyRegisteredRunNothing)
{
    // 55 + 256 is 311, whose low byte is the registered 55; it must not run that command.
    for (CommandId id : {0, 105, 113, 218, 55 + 256}) {
        EXPECT_FALSE(RunCommand(static_cast<CommandId>(id))) << id;
    }
}

TEST_F(CommandTableTest, TheFirstRegistrationOfANumberRunsAndTheTableStopsAtItsRoom)
{
    ran = 0;
    EXPECT_EQ(RegisterCommand(105 + 256, Note), -1) << "it would be stored as 105";
    // The result is the entry's index. Start-up's 68 entries hold 0 to 67, so 68 also shows that
    // the refused call above used no room.
    EXPECT_EQ(RegisterCommand(105, Note), 68);
    EXPECT_EQ(RegisterCommand(105, NoteTwice), 69);
    EXPECT_TRUE(RunCommand(105));
    EXPECT_EQ(ran, 1);

    // Repeated numbers are accepted, so 113 can fill the rest. The ASSERT ends the test if a call
    // is refused early, when the count would stop growing and the loop would not end.
    while (g_commandTable.count < CommandTable::kCapacity) {
        ASSERT_GE(RegisterCommand(113, NoteTwice), 0);
    }
    EXPECT_EQ(RegisterCommand(114, Note), -1);
    EXPECT_EQ(g_commandTable.count, CommandTable::kCapacity);
    EXPECT_FALSE(RunCommand(114));
}

}  // namespace
