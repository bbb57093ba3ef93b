// What the key-assignment dialog lists: the keys of one group with the
// texts it shows ("ALT + F1", "CTRL+ \"a\"", "SHIFT+HOME", "ENTER"), and
// which map a key text belongs to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/key_maps.h"

// The four groups, by the dialog's buttons.
enum class KeyGroup { Alt, Ctrl, Shift, Virtual };

struct KeyListItem {
    std::string text;  // CP932, at most 25 bytes
    std::uint8_t key;
    KeyMapEntry* KeyMaps::*map;
};

// The group's keys: the 31 virtual keys, then (Alt and Ctrl) the 94
// characters, in map order.
std::vector<KeyListItem> KeyListOf(KeyGroup group);

// The item whose text is exactly `text`.
std::optional<KeyListItem> FindKeyItem(const std::vector<KeyListItem>& list, std::string_view text);
