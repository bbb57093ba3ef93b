// Feeds arbitrary bytes to the KEY.CFG reader, binds what it read into
// fresh maps as the program does (keys the maps do not hold are refused),
// writes the maps back and reads them again: the records read back are the
// bindings made, and the sanitizers see any read outside the input.
#include <array>
#include <cstdint>
#include <vector>

#include "commands/key_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file(data, data + size);
    const std::vector<KeyFileRecord> records = ParseKeyFile(file.data(), file.size());
    if (records.size() * 4 > size) {
        __builtin_trap();  // more records than the bytes can hold
    }
    std::vector<KeyMapEntry> storage[kKeyFileSectionCount];
    std::array<const KeyMapEntry*, kKeyFileSectionCount> maps{};
    for (std::size_t i = 0; i < kKeyFileSectionCount; ++i) {
        const bool characters = kKeyFileOrder[i] == &KeyMaps::altCharacters || kKeyFileOrder[i] == &KeyMaps::ctrlCharacters;
        storage[i].resize(characters ? kCharacterMapEntries : kVirtualKeyMapEntries);
        characters ? FillCharacterMap(storage[i].data()) : FillVirtualKeyMap(storage[i].data());
        maps[i] = storage[i].data();
    }
    for (const KeyFileRecord& record : records) {
        if (record.section >= kKeyFileSectionCount) {
            __builtin_trap();
        }
        if (record.command > 0) {
            BindKey(storage[record.section].data(), record.key, record.command);
        }
    }
    const std::vector<std::uint8_t> written = KeyFileBytes(maps);
    for (const KeyFileRecord& again : ParseKeyFile(written.data(), written.size())) {
        if (again.command <= 0 || LookupKey(maps[again.section], again.key) != static_cast<CommandId>(again.command)) {
            __builtin_trap();  // the file holds what the maps do not
        }
    }
    return 0;
}
