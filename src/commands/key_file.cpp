#include "commands/key_file.h"

#include <optional>
#include <string>
#include <string_view>

#include "commands/command_registry.h"
#include "commands/key_file_format.h"
#include "core/directories.h"
#include "core/settings_bytes.h"
#include "core/whole_file.h"

int ApplyKeyFile(const std::uint8_t* bytes, std::size_t size)
{
    int bound = 0;
    for (const KeyFileRecord& record : ParseKeyFile(bytes, size)) {
        if (record.command <= 0 || !CommandRegistered(static_cast<CommandId>(record.command))) {
            continue;
        }
        KeyMapEntry* map = g_keyMaps.*kKeyFileOrder[record.section];
        bound += BindKey(map, record.key, record.command) ? 1 : 0;
    }
    return bound;
}

void LoadKeyConfig()
{
    std::optional<std::string> bytes = ReadSettingsBytes(kKeyFileName);
    if (!bytes) {
        // An own file that cannot be read leaves the one beside the program.
        const std::string shipped = ProgramDirPath(kKeyFileName);
        if (shipped == SettingsReadPath(kKeyFileName) || !(bytes = ReadWholeFile(shipped))) {
            return;
        }
    }
    ApplyKeyFile(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
}

bool SaveKeyConfig()
{
    std::array<const KeyMapEntry*, kKeyFileSectionCount> maps{};
    for (std::size_t i = 0; i < kKeyFileSectionCount; ++i) {
        maps[i] = g_keyMaps.*kKeyFileOrder[i];
    }
    const std::vector<std::uint8_t> bytes = KeyFileBytes(maps);
    return WriteSettingsBytes(kKeyFileName,
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
