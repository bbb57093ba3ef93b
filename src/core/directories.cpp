#include "core/directories.h"

#include <vector>

#include "core/editor_state.h"
#include "platform/dos.h"

std::string QueryStartDirectory()
{
    ULONG disk = 0;
    ULONG driveMap = 0;
    DosQueryCurrentDisk(&disk, &driveMap);
    std::vector<char> buffer(4096);
    for (;;) {
        ULONG length = static_cast<ULONG>(buffer.size());
        const APIRET rc = DosQueryCurrentDir(0, buffer.data(), &length);
        if (rc == NO_ERROR) {
            return buffer.data();
        }
        if (rc != ERROR_BUFFER_OVERFLOW || length <= buffer.size()) {
            return {};
        }
        buffer.resize(length);
    }
}

std::string ProgramDirectoryOf(std::string_view programPath, std::string_view executablePath)
{
    const std::string_view path =
        programPath.find(PATH_SEPARATOR) != std::string_view::npos ? programPath : executablePath;
    const std::size_t last = path.rfind(PATH_SEPARATOR);
    if (last == std::string_view::npos) {
        return {};
    }
    return std::string(path.substr(0, last + 1));
}

std::string JoinPath(std::string_view directory, std::string_view name)
{
    std::string joined(directory);
    if (!joined.empty() && joined.back() != PATH_SEPARATOR) {
        joined += PATH_SEPARATOR;
    }
    joined += name;
    return joined;
}

std::string ProgramDirPath(std::string_view name)
{
    return JoinPath(g_editor.paths.programDirectory, name);
}

std::string SettingsReadPath(std::string_view name) { return ProgramDirPath(name); }

std::string SettingsWritePath(std::string_view name) { return ProgramDirPath(name); }
