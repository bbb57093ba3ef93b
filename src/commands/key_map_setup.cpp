// Building the six maps in the memory pool and the bindings of a start
// without a key file.
#include "commands/key_maps.h"

#include "platform/keys.h"
#include "store/memory_pool.h"

KeyMaps g_keyMaps;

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
        FillVirtualKeyMap(map);
    }
    return map;
}

KeyMapEntry* BuildCharacterMap()
{
    KeyMapEntry* map = ReserveMap(kCharacterMapRoom);
    if (map != nullptr) {
        FillCharacterMap(map);
    }
    return map;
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

