// The six key maps: which command each key runs, one map per modifier
// situation.  A map holds a fixed set of keys from the moment it is built;
// binding changes a key's command and never adds or removes a key.  The
// key file and the key-assignment dialog edit the maps through BindKey.
#pragma once

#include <cstdint>

#include "commands/command_id.h"

// The virtual keys that can be bound, with the names the key-assignment
// dialog shows (CP932).  The keyboard's main Enter (VK_NEWLINE) is not
// among them: it always starts a new line.
struct KeyName {
    const char* name;
    std::uint8_t code;
};
inline constexpr int kBindableVirtualKeyCount = 31;
// kBindableVirtualKeyCount names, then an end entry {nullptr, 0}.
extern const KeyName kKeyNameTable[kBindableVirtualKeyCount + 1];

// One key of a map; the command is signed as the key file stores it, 0 =
// unbound.  A map ends with an entry whose key is 0.
struct KeyMapEntry {
    std::uint8_t key;
    std::int16_t command;
    bool operator==(const KeyMapEntry&) const = default;
};

// The characters the two character maps hold: '!' to '~'.  Space and 0x7F
// are in neither.
inline constexpr std::uint8_t kFirstMapCharacter = 0x21;
inline constexpr std::uint8_t kLastMapCharacter = 0x7E;

struct KeyMaps {
    KeyMapEntry* virtualKeys = nullptr;       // no modifier, and the fallback
    KeyMapEntry* shiftVirtualKeys = nullptr;
    KeyMapEntry* ctrlVirtualKeys = nullptr;
    KeyMapEntry* altVirtualKeys = nullptr;
    KeyMapEntry* ctrlCharacters = nullptr;
    KeyMapEntry* altCharacters = nullptr;
};
extern KeyMaps g_keyMaps;

// Room a map needs for its keys and its end entry.
inline constexpr int kVirtualKeyMapEntries = kBindableVirtualKeyCount + 1;
inline constexpr int kCharacterMapEntries = kLastMapCharacter - kFirstMapCharacter + 2;
// Fill a map's storage with its keys, all unbound, and the end entry.
void FillVirtualKeyMap(KeyMapEntry* map);
void FillCharacterMap(KeyMapEntry* map);

// Reserves the six maps from the memory pool and fills them with their
// keys, all unbound.  A map whose storage could not be had stays null and
// holds no key.
void BuildKeyMaps();
// The bindings a start without a key file has.
void ApplyDefaultBindings();

// The command bound to `key`; 0 when unbound or when the map has no such
// key (key 0 is never in a map).
CommandId LookupKey(const KeyMapEntry* map, std::uint8_t key);
// Binds `key` to `command` (0 unbinds); false, with the map unchanged, when
// the map has no such key.
bool BindKey(KeyMapEntry* map, std::uint8_t key, std::int16_t command);
