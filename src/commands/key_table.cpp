#include "commands/key_table.h"

#include <charconv>
#include <algorithm>

namespace {

struct Group {
    std::string_view name;
    KeyMapEntry* KeyMaps::*virtualKeys;
    KeyMapEntry* KeyMaps::*characters;  // null: the group has no characters
};

constexpr Group kGroups[] = {
    {"VRTL", &KeyMaps::virtualKeys, nullptr},
    {"SHIFT+", &KeyMaps::shiftVirtualKeys, nullptr},
    {"CTRL+", &KeyMaps::ctrlVirtualKeys, &KeyMaps::ctrlCharacters},
    {"ALT+", &KeyMaps::altVirtualKeys, &KeyMaps::altCharacters},
};

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

const Group* FindGroup(std::string_view name)
{
    for (const Group& group : kGroups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

// The virtual key's code, or 0 when no bindable key has that name.
std::uint8_t VirtualKeyNamed(std::string_view name)
{
    for (int i = 0; kKeyNameTable[i].name != nullptr; ++i) {
        if (name == kKeyNameTable[i].name) {
            return kKeyNameTable[i].code;
        }
    }
    return 0;
}

bool Fail(int line, const std::string& what, std::string* error)
{
    *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool ParseKeyTable(std::string_view text, std::vector<KeyTableRow>* rows, std::string* error)
{
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty() || fields[0].front() == '#') {
            continue;
        }
        if (fields.size() < 4) {
            return Fail(number, "a binding needs a group, a key, a command and the key as printed", error);
        }
        const Group* group = FindGroup(fields[0]);
        if (group == nullptr) {
            return Fail(number, "unknown group " + std::string(fields[0]), error);
        }
        KeyTableRow row{nullptr, 0, 0, std::string(fields[3]), number};
        const std::string_view key = fields[1];
        if (key.size() == 3 && key.front() == '"' && key.back() == '"') {
            row.map = group->characters;
            row.key = static_cast<std::uint8_t>(key[1]);
            if (row.map == nullptr || row.key < kFirstMapCharacter || row.key > kLastMapCharacter) {
                return Fail(number, "no character key " + std::string(key) + " in group " + std::string(fields[0]),
                            error);
            }
        } else {
            row.map = group->virtualKeys;
            row.key = VirtualKeyNamed(key);
            if (row.key == 0) {
                return Fail(number, "unknown key " + std::string(key), error);
            }
        }
        int command = 0;
        const auto [ptr, ec] = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), command);
        if (ec != std::errc() || ptr != fields[2].data() + fields[2].size() || command <= 0 || command > 0xFF) {
            return Fail(number, "bad command number " + std::string(fields[2]), error);
        }
        row.command = static_cast<std::int16_t>(command);
        rows->push_back(std::move(row));
    }
    return true;
}
