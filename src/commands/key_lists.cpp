#include "commands/key_lists.h"

namespace {

struct GroupShape {
    const char* prefix;  // six characters, the blanks included
    KeyMapEntry* KeyMaps::*virtualKeys;
    KeyMapEntry* KeyMaps::*characters;  // null: no characters
};

GroupShape ShapeOf(KeyGroup group)
{
    switch (group) {
    case KeyGroup::Alt:
        return {"ALT + ", &KeyMaps::altVirtualKeys, &KeyMaps::altCharacters};
    case KeyGroup::Ctrl:
        return {"CTRL+ ", &KeyMaps::ctrlVirtualKeys, &KeyMaps::ctrlCharacters};
    case KeyGroup::Shift:
        return {"SHIFT+", &KeyMaps::shiftVirtualKeys, nullptr};
    case KeyGroup::Virtual:
        break;
    }
    return {"", &KeyMaps::virtualKeys, nullptr};
}

}  // namespace

std::vector<KeyListItem> KeyListOf(KeyGroup group)
{
    const GroupShape shape = ShapeOf(group);
    std::vector<KeyListItem> list;
    for (int i = 0; kKeyNameTable[i].name != nullptr; ++i) {
        list.push_back({std::string(shape.prefix) + kKeyNameTable[i].name, kKeyNameTable[i].code, shape.virtualKeys});
    }
    if (shape.characters != nullptr) {
        for (int c = kFirstMapCharacter; c <= kLastMapCharacter; ++c) {
            const std::string text = std::string(shape.prefix) + '"' + static_cast<char>(c) + '"';
            list.push_back({text, static_cast<std::uint8_t>(c), shape.characters});
        }
    }
    return list;
}

std::optional<KeyListItem> FindKeyItem(const std::vector<KeyListItem>& list, std::string_view text)
{
    for (const KeyListItem& item : list) {
        if (item.text == text) {
            return item;
        }
    }
    return std::nullopt;
}
