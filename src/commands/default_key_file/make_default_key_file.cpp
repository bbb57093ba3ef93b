// Build step: writes the KEY.CFG of a key table (commands/default_keys.txt)
// with the same writer the program's key-assignment dialog saves with.
//   make_default_key_file TABLE OUTPUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "commands/key_file_format.h"
#include "commands/key_table.h"

// Exits with 2 for a wrong argument count, 1 when reading, parsing or writing fails, and 0 once
// OUTPUT is in place.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, which is the state tested here.
    if (!in && !in.eof()) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    std::vector<KeyTableRow> rows;
    std::string error;
    if (!ParseKeyTable(text, &rows, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }

    // Owns the entries that maps points into, so no vector may be resized once its data() has been
    // stored.
    std::vector<KeyMapEntry> storage[kKeyFileSectionCount];
    KeyMaps maps;
    for (std::size_t i = 0; i < kKeyFileSectionCount; ++i) {
        // The two character maps differ from the others in size and in how they are filled.
        const bool characters = kKeyFileOrder[i] == &KeyMaps::altCharacters || kKeyFileOrder[i] == &KeyMaps::ctrlCharacters;
        storage[i].resize(characters ? kCharacterMapEntries : kVirtualKeyMapEntries);
        characters ? FillCharacterMap(storage[i].data()) : FillVirtualKeyMap(storage[i].data());
        maps.*kKeyFileOrder[i] = storage[i].data();
    }
    for (const KeyTableRow& row : rows) {
        BindKey(maps.*row.map, row.key, row.command);
    }
    // The writer takes the maps by position, so kKeyFileOrder decides which section each one
    // becomes.
    std::array<const KeyMapEntry*, kKeyFileSectionCount> inFileOrder{};
    for (std::size_t i = 0; i < kKeyFileSectionCount; ++i) {
        inFileOrder[i] = maps.*kKeyFileOrder[i];
    }
    const std::vector<std::uint8_t> bytes = KeyFileBytes(inFileOrder);

    // Written beside the target and renamed when complete, so a failed write does not leave a
    // partial OUTPUT. The inner scope closes the stream before the rename.
    const std::string part = std::string(argv[2]) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out a write error that would otherwise stay in the buffer until the
        // destructor, where it would go unnoticed.
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot be written\n", part.c_str());
            return 1;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(part, argv[2], renamed);
    if (renamed) {
        std::fprintf(stderr, "%s: %s\n", argv[2], renamed.message().c_str());
        return 1;
    }
    return 0;
}
