#include "commands/key_maps.h"

#include "platform/keys.h"
#include "store/memory_pool.h"

KeyMaps g_keyMaps;

const KeyName kKeyNameTable[kBindableVirtualKeyCount + 1] = {
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F5", VK_F5},
    {"F6", VK_F6},
    {"F7", VK_F7},
    {"F8", VK_F8},
    {"F9", VK_F9},
    {"F10", VK_F10},
    {"F11", VK_F11},
    {"F12", VK_F12},
    {"TAB", VK_TAB},
    {"ESC", VK_ESC},
    {"SPACE", VK_SPACE},
    {"PAGEUP", VK_PAGEUP},
    {"PAGEDOWN", VK_PAGEDOWN},
    {"END", VK_END},
    {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},
    {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},
    {"UP", VK_UP},
    {"BACKSPACE", VK_BACKSPACE},
    {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
    {"ENTER", VK_ENTER},
    {"\x82\xD0\x82\xE7\x82\xAA\x82\xC8", VK_HIRAGANA},  // ひらがな
    {"\x83\x4A\x83\x5E\x83\x4A\x83\x69", VK_KATAKANA},  // カタカナ
    {"\x95\xCF\x8A\xB7", VK_CONVERT},                   // 変換
    {"\x96\xB3\x95\xCF\x8A\xB7", VK_NOCONVERT},         // 無変換
    {nullptr, 0},
};

namespace {

// Room reserved per map, more than the keys it holds.
constexpr std::uint32_t kVirtualKeyMapRoom = 55;
constexpr std::uint32_t kCharacterMapRoom = 110;

struct DefaultBinding {
    KeyMapEntry* KeyMaps::*map;
    std::uint8_t key;
    CommandId command;
};

constexpr DefaultBinding kDefaultBindings[] = {
    {&KeyMaps::virtualKeys, VK_INSERT, cmd::kInsertKey},
    {&KeyMaps::virtualKeys, VK_DELETE, cmd::kDelete},
    {&KeyMaps::virtualKeys, VK_HOME, cmd::kHome},
    {&KeyMaps::virtualKeys, VK_END, cmd::kEnd},
    {&KeyMaps::virtualKeys, VK_PAGEUP, cmd::kPageUp},
    {&KeyMaps::virtualKeys, VK_PAGEDOWN, cmd::kPageDown},
    {&KeyMaps::virtualKeys, VK_LEFT, cmd::kLeft},
    {&KeyMaps::virtualKeys, VK_RIGHT, cmd::kRight},
    {&KeyMaps::virtualKeys, VK_UP, cmd::kUp},
    {&KeyMaps::virtualKeys, VK_DOWN, cmd::kDown},
    {&KeyMaps::virtualKeys, VK_BACKSPACE, cmd::kBackspace},
    {&KeyMaps::virtualKeys, VK_SPACE, cmd::kSpace},
    {&KeyMaps::virtualKeys, VK_TAB, cmd::kTab},
    {&KeyMaps::virtualKeys, VK_ENTER, cmd::kNewLine},
    {&KeyMaps::ctrlVirtualKeys, VK_HOME, cmd::kFileTop},
    {&KeyMaps::ctrlVirtualKeys, VK_END, cmd::kFileEnd},
    {&KeyMaps::ctrlVirtualKeys, VK_INSERT, cmd::kBlockCopy},
    {&KeyMaps::shiftVirtualKeys, VK_INSERT, cmd::kBlockPaste},
    {&KeyMaps::shiftVirtualKeys, VK_DELETE, cmd::kBlockDelete},
};

KeyMapEntry* ReserveMap(std::uint32_t room)
{
    return static_cast<KeyMapEntry*>(PoolAlloc(room * sizeof(KeyMapEntry)));
}

KeyMapEntry* BuildVirtualKeyMap()
{
    KeyMapEntry* map = ReserveMap(kVirtualKeyMapRoom);
    if (map != nullptr) {
        int i = 0;
        for (; kKeyNameTable[i].name != nullptr; ++i) {
            map[i] = KeyMapEntry{kKeyNameTable[i].code, 0};
        }
        map[i] = KeyMapEntry{0, 0};
    }
    return map;
}

KeyMapEntry* BuildCharacterMap()
{
    KeyMapEntry* map = ReserveMap(kCharacterMapRoom);
    if (map != nullptr) {
        int i = 0;
        for (int c = kFirstMapCharacter; c <= kLastMapCharacter; ++c, ++i) {
            map[i] = KeyMapEntry{static_cast<std::uint8_t>(c), 0};
        }
        map[i] = KeyMapEntry{0, 0};
    }
    return map;
}

// The entry of `key`, or null when the map does not hold it.
const KeyMapEntry* FindKey(const KeyMapEntry* map, std::uint8_t key)
{
    if (map == nullptr) {
        return nullptr;
    }
    for (; map->key != 0; ++map) {
        if (map->key == key) {
            return map;
        }
    }
    return nullptr;
}

}  // namespace

void BuildKeyMaps()
{
    g_keyMaps.virtualKeys = BuildVirtualKeyMap();
    g_keyMaps.shiftVirtualKeys = BuildVirtualKeyMap();
    g_keyMaps.ctrlVirtualKeys = BuildVirtualKeyMap();
    g_keyMaps.altVirtualKeys = BuildVirtualKeyMap();
    g_keyMaps.ctrlCharacters = BuildCharacterMap();
    g_keyMaps.altCharacters = BuildCharacterMap();
}

void ApplyDefaultBindings()
{
    for (const DefaultBinding& binding : kDefaultBindings) {
        BindKey(g_keyMaps.*binding.map, binding.key, static_cast<std::int16_t>(binding.command));
    }
}

CommandId LookupKey(const KeyMapEntry* map, std::uint8_t key)
{
    const KeyMapEntry* entry = FindKey(map, key);
    return entry ? static_cast<CommandId>(entry->command) : cmd::kNone;
}

bool BindKey(KeyMapEntry* map, std::uint8_t key, std::int16_t command)
{
    auto* entry = const_cast<KeyMapEntry*>(FindKey(map, key));
    if (entry == nullptr) {
        return false;
    }
    entry->command = command;
    return true;
}
