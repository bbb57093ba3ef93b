#include "commands/key_maps.h"

#include "platform/keys.h"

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

void FillVirtualKeyMap(KeyMapEntry* map)
{
    int i = 0;
    for (; kKeyNameTable[i].name != nullptr; ++i) {
        map[i] = KeyMapEntry{kKeyNameTable[i].code, 0};
    }
    map[i] = KeyMapEntry{0, 0};
}

void FillCharacterMap(KeyMapEntry* map)
{
    int i = 0;
    for (int c = kFirstMapCharacter; c <= kLastMapCharacter; ++c, ++i) {
        map[i] = KeyMapEntry{static_cast<std::uint8_t>(c), 0};
    }
    map[i] = KeyMapEntry{0, 0};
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
