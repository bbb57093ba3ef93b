#include "commands/key_file_format.h"

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kRecordBytes = 4;

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

}  // namespace

std::vector<KeyFileRecord> ParseKeyFile(const std::uint8_t* bytes, std::size_t size)
{
    std::vector<KeyFileRecord> records;
    std::size_t at = 0;
    for (std::size_t section = 0; section < kKeyFileSectionCount; ++section) {
        if (size - at < kCountBytes) {
            break;
        }
        const std::uint32_t count = ReadU32(bytes + at);
        at += kCountBytes;
        // The count is not trusted: only records that are there are read.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (size - at < kRecordBytes) {
                return records;
            }
            const std::uint8_t* record = bytes + at;
            records.push_back(KeyFileRecord{static_cast<std::uint8_t>(section), record[0],
                                            static_cast<std::int16_t>(record[2] | record[3] << 8)});
            at += kRecordBytes;
        }
    }
    return records;
}

std::vector<std::uint8_t> KeyFileBytes(const std::array<const KeyMapEntry*, kKeyFileSectionCount>& maps)
{
    std::vector<std::uint8_t> out;
    for (const KeyMapEntry* map : maps) {
        std::vector<KeyMapEntry> bound;
        for (const KeyMapEntry* entry = map; entry != nullptr && entry->key != 0; ++entry) {
            if (entry->command != 0) {
                bound.insert(bound.begin(), *entry);
            }
        }
        PutU32(out, static_cast<std::uint32_t>(bound.size()));
        for (const KeyMapEntry& entry : bound) {
            const auto command = static_cast<std::uint16_t>(entry.command);
            out.push_back(entry.key);
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(command & 0xFF));
            out.push_back(static_cast<std::uint8_t>(command >> 8));
        }
    }
    return out;
}
