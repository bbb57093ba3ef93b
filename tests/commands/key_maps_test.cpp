// The six key maps as start-up builds them: their fixed key sets, the
// nineteen default bindings and nothing else, and binding that changes
// commands but never the keys a map holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_wiring.h"
#include "commands/command_registry.h"
#include "commands/key_maps.h"
#include "platform/keys.h"
#include "store/memory_pool.h"

namespace {

using MapMember = KeyMapEntry* KeyMaps::*;

// The map is a pointer to member, resolved against g_keyMaps only when a test runs, so the static
// list below needs no map to exist yet.
struct NamedMap {
    const char* name;
    MapMember map;
    // Chooses the key set ExpectedKeys gives: printable characters when true, the codes of
    // kKeyNameTable when false.
    bool characters;
};

const NamedMap kMaps[] = {
    {"virtual", &KeyMaps::virtualKeys, false},      {"shift", &KeyMaps::shiftVirtualKeys, false},
    {"ctrl", &KeyMaps::ctrlVirtualKeys, false},     {"alt", &KeyMaps::altVirtualKeys, false},
    {"ctrl chars", &KeyMaps::ctrlCharacters, true}, {"alt chars", &KeyMaps::altCharacters, true},
};

class KeyMapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here returns before InitCommands, and the test body is then skipped.
        ASSERT_TRUE(PoolInit());
        InitCommands();
    }
    void TearDown() override { PoolFreeAll(); }

    // A map has no stored length: the walk ends at the entry whose key is 0. Order and repeats are
    // kept, so comparing two results checks both.
    static std::vector<std::uint8_t> KeysOf(const KeyMapEntry* map)
    {
        std::vector<std::uint8_t> keys;
        for (; map->key != 0; ++map) {
            keys.push_back(map->key);
        }
        return keys;
    }

    static std::vector<std::uint8_t> ExpectedKeys(bool characters)
    {
        std::vector<std::uint8_t> keys;
        if (characters) {
            // '!' is 0x21 and '~' is 0x7E, which makes 94 keys. Space (0x20) and 0x7F lie just
            // outside the range.
            for (int c = '!'; c <= '~'; ++c) {
                keys.push_back(static_cast<std::uint8_t>(c));
            }
        } else {
            // This table ends with a null name, unlike the maps, which end with a zero key.
            for (const KeyName* name = kKeyNameTable; name->name != nullptr; ++name) {
                keys.push_back(name->code);
            }
        }
        return keys;
    }
};

TEST_F(KeyMapsTest, TheBindableKeysAreTheThirtyOneNamedOnesWithoutTheMainEnter)
{
    const std::vector<std::uint8_t> keys = ExpectedKeys(false);
    ASSERT_EQ(keys.size(), 31u);
    EXPECT_EQ(std::string(kKeyNameTable[0].name), "F1");
    EXPECT_EQ(kKeyNameTable[0].code, VK_F1);
    EXPECT_EQ(std::string(kKeyNameTable[26].name), "ENTER");
    EXPECT_EQ(kKeyNameTable[26].code, VK_ENTER);
    EXPECT_EQ(std::string(kKeyNameTable[29].name), "\x95\xCF\x8A\xB7");  // 変換
    EXPECT_EQ(kKeyNameTable[30].code, VK_NOCONVERT);
    // A set drops repeats, so equal sizes prove that no code stands in the table twice.
    EXPECT_EQ(std::set<std::uint8_t>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), VK_NEWLINE), 0);
}

TEST_F(KeyMapsTest, EachMapHoldsItsFixedKeysInOrder)
{
    for (const NamedMap& named : kMaps) {
        EXPECT_EQ(KeysOf(g_keyMaps.*named.map), ExpectedKeys(named.characters)) << named.name;
    }
    // 0x20 and 0x7F are the nearest neighbours of the held range. LookupKey gives 0 for a held but
    // unbound key too, so only the refusal by BindKey shows that the key is not in the map.
    EXPECT_EQ(LookupKey(g_keyMaps.ctrlCharacters, 0x20), 0);
    EXPECT_EQ(LookupKey(g_keyMaps.altCharacters, 0x7F), 0);
    EXPECT_FALSE(BindKey(g_keyMaps.ctrlCharacters, 0x20, cmd::kLeft));
    EXPECT_FALSE(BindKey(g_keyMaps.altCharacters, 0x7F, cmd::kLeft));
}

TEST_F(KeyMapsTest, AFreshStartHasExactlyTheNineteenDefaults)
{
    using Bound = std::tuple<std::string, std::uint8_t, CommandId>;
    // The map's name is part of each element, because one key may be bound in several maps:
    // VK_HOME is 57 in "virtual" and 106 in "ctrl".
    std::set<Bound> bound;
    for (const NamedMap& named : kMaps) {
        for (const KeyMapEntry* e = g_keyMaps.*named.map; e->key != 0; ++e) {
            if (e->command != 0) {
                bound.insert({named.name, e->key, static_cast<CommandId>(e->command)});
            }
        }
    }
    // The ids are plain numbers, so the expectation does not move along with the cmd constants.
    const std::set<Bound> defaults = {
        {"virtual", VK_INSERT, 55},  {"virtual", VK_DELETE, 56},   {"virtual", VK_HOME, 57},
        {"virtual", VK_END, 58},     {"virtual", VK_PAGEUP, 59},   {"virtual", VK_PAGEDOWN, 60},
        {"virtual", VK_LEFT, 61},    {"virtual", VK_RIGHT, 62},    {"virtual", VK_UP, 63},
        {"virtual", VK_DOWN, 64},    {"virtual", VK_BACKSPACE, 65}, {"virtual", VK_SPACE, 66},
        {"virtual", VK_TAB, 67},     {"virtual", VK_ENTER, 68},    {"ctrl", VK_HOME, 106},
        {"ctrl", VK_END, 107},       {"ctrl", VK_INSERT, 137},     {"shift", VK_INSERT, 138},
        {"shift", VK_DELETE, 139},
    };
    // Equality of the sets catches a missing default as well as an extra one.
    EXPECT_EQ(bound, defaults);
}

// Every key code against every map: only the keys a map holds bind, and the
// keys stay exactly the ones it had.
TEST_F(KeyMapsTest, BindingChangesCommandsButNeverTheKeys)
{
    for (const NamedMap& named : kMaps) {
        KeyMapEntry* map = g_keyMaps.*named.map;
        const std::vector<std::uint8_t> before = KeysOf(map);
        const std::set<std::uint8_t> held(before.begin(), before.end());
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
        // loop. Code 0 is tried too: it ends a map and is not in held, so BindKey must refuse it.
        for (int key = 0; key < 256; ++key) {
            const auto code = static_cast<std::uint8_t>(key);
            const bool holds = held.count(code) != 0;
            EXPECT_EQ(BindKey(map, code, cmd::kTagJump), holds) << named.name << " " << key;
            EXPECT_EQ(LookupKey(map, code), holds ? cmd::kTagJump : 0) << named.name << " " << key;
        }
        EXPECT_EQ(KeysOf(map), before) << named.name;
        // Binding to 0 still returns true, since the key stays in the map and only its command
        // goes.
        ASSERT_TRUE(BindKey(map, before.front(), 0));
        EXPECT_EQ(LookupKey(map, before.front()), 0) << "0 unbinds";
    }
}

}  // namespace
