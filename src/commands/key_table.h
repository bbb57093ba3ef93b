// A readable table of key bindings, one per line:
//   <group> <key> <command> <key as the help prints it> <anything>
// The group is VRTL, SHIFT+, CTRL+ or ALT+ (the key-assignment dialog's
// groups); the key is a virtual key's name (F3, BACKSPACE, ...) or a
// character in double quotes ("s"); the command is its decimal number.
// Blank lines and lines starting with # are skipped.  The build turns the
// table of default keys into the KEY.CFG installed beside the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/key_maps.h"

struct KeyTableRow {
    KeyMapEntry* KeyMaps::*map;
    std::uint8_t key;
    std::int16_t command;
    std::string printed;  // "Ctrl+S"
    int line;             // 1-based, in the table's text
};

// The rows of the table; false with `error` ("line N: what") at the first
// line that is not a binding.
bool ParseKeyTable(std::string_view text, std::vector<KeyTableRow>* rows, std::string* error);
