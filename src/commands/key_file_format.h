// The bytes of KEY.CFG: six sections, one per key map, in the order
// Alt characters, Alt virtual keys, Ctrl characters, Ctrl virtual keys,
// Shift virtual keys, virtual keys.  Each is a 32-bit count followed by
// that many 4-byte records (key, an unused byte, a signed 16-bit command),
// little-endian, no header.  Only bound keys are stored, the last bound
// key of a map first.  Reading and writing are pure functions over bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "commands/key_maps.h"

inline constexpr std::size_t kKeyFileSectionCount = 6;

// The maps of KeyMaps in the file's order.
inline constexpr std::array<KeyMapEntry* KeyMaps::*, kKeyFileSectionCount> kKeyFileOrder = {
    &KeyMaps::altCharacters,   &KeyMaps::altVirtualKeys,   &KeyMaps::ctrlCharacters,
    &KeyMaps::ctrlVirtualKeys, &KeyMaps::shiftVirtualKeys, &KeyMaps::virtualKeys,
};

// One record as the file holds it, with the section it stands in.
struct KeyFileRecord {
    std::uint8_t section;  // index into kKeyFileOrder
    std::uint8_t key;
    std::int16_t command;
    bool operator==(const KeyFileRecord&) const = default;
};

// Every whole record, section by section.  A section whose records run
// past the end of the data keeps the whole ones; the sections after it are
// empty.  Nothing is checked against the maps or the commands here.
std::vector<KeyFileRecord> ParseKeyFile(const std::uint8_t* bytes, std::size_t size);

// The file for the maps (in file order; a null map writes an empty section).
std::vector<std::uint8_t> KeyFileBytes(const std::array<const KeyMapEntry*, kKeyFileSectionCount>& maps);
