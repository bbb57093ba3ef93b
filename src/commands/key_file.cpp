#include "commands/key_file.h"

#include <string>
#include <vector>

#include "commands/command_registry.h"
#include "commands/key_file_format.h"
#include "core/directories.h"
#include "platform/files.h"

namespace {

// A file of bindings is a few kilobytes: what lies beyond this is no part
// of one.
constexpr ULONG kLargestKeyFile = 64 * 1024;

bool ReadKeyFile(const std::string& name, std::vector<std::uint8_t>* bytes)
{
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(name.c_str(), &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
        return false;
    }
    bytes->resize(kLargestKeyFile);
    ULONG read = 0;
    DosRead(file, bytes->data(), kLargestKeyFile, &read);
    bytes->resize(read);
    DosClose(file);
    return true;
}

}  // namespace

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
    std::vector<std::uint8_t> bytes;
    const std::string own = SettingsReadPath(kKeyFileName);
    if (!ReadKeyFile(own, &bytes)) {
        const std::string shipped = ProgramDirPath(kKeyFileName);
        if (shipped == own || !ReadKeyFile(shipped, &bytes)) {
            return;
        }
    }
    ApplyKeyFile(bytes.data(), bytes.size());
}

bool SaveKeyConfig()
{
    std::array<const KeyMapEntry*, kKeyFileSectionCount> maps{};
    for (std::size_t i = 0; i < kKeyFileSectionCount; ++i) {
        maps[i] = g_keyMaps.*kKeyFileOrder[i];
    }
    const std::vector<std::uint8_t> bytes = KeyFileBytes(maps);
    HFILE file = NULLHANDLE;
    const std::string name = SettingsWritePath(kKeyFileName);
    if (PlatformCreateReplacement(name.c_str(), &file) != NO_ERROR) {
        return false;
    }
    ULONG written = 0;
    if (DosWrite(file, bytes.data(), static_cast<ULONG>(bytes.size()), &written) != NO_ERROR ||
        written != bytes.size()) {
        PlatformDiscardReplacement(file);
        return false;
    }
    return PlatformCommitReplacement(file) == NO_ERROR;
}
