/*
 * Finds directories and builds the paths of files, settings above all. JoinPath does the joining
 * for the rest, and ProgramDirPath and the settings functions build on the program directory held
 * in g_editor, which must therefore be set first. The two settings functions ask afresh on each
 * call whether that directory may be written, and turn to the per-user folder when it may not. An
 * empty string stands for a directory that could not be determined.
 */
#include "core/directories.h"

#include <vector>

#include "core/editor_state.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/search_path.h"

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
        // Retries only when the call asks for more than the buffer has, so each pass grows it and
        // the loop cannot repeat at one size.
        if (rc != ERROR_BUFFER_OVERFLOW || length <= buffer.size()) {
            return {};
        }
        buffer.resize(length);
    }
}

std::string ProgramDirectoryOf(std::string_view programPath, std::string_view executablePath)
{
    // With /opt/tessera/tqe as the program path the result is /opt/tessera/; without a separator
    // in either path it is empty.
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

bool IsNormalFile(const std::string& path)
{
    HDIR dir = HDIR_CREATE;
    ULONG count = 1;
    const bool found = DosFindFirst(path.c_str(), &dir, FILE_NORMAL, nullptr, 0, &count,
                                    FIL_STANDARD) == NO_ERROR;
    // A search handle exists only after a successful find, so only then is it closed.
    if (found) {
        DosFindClose(dir);
    }
    return found;
}

namespace {

std::string Environment(PCSZ name)
{
    PCSZ value = nullptr;
    return DosScanEnv(name, &value) == NO_ERROR ? std::string(value) : std::string();
}

constexpr char kSettingsFolder[] = "tessera";

// A build tree or an install in the user's own home keeps its settings
// beside the program, as always.
bool ProgramDirectoryWritable()
{
    const std::string& directory = g_editor.paths.programDirectory;
    return PlatformMayWriteDirectory(directory.c_str()) != FALSE;
}

}  // namespace

std::string UserSettingsDirectory()
{
    // The base directory rules ask for a relative value to be ignored.
    if (const std::string config = Environment("XDG_CONFIG_HOME"); !config.empty() && config[0] == PATH_SEPARATOR) {
        // Joining an empty name adds the closing separator: /home/u/.config becomes
        // /home/u/.config/tessera/.
        return JoinPath(JoinPath(config, kSettingsFolder), "");
    }
    if (const std::string home = Environment("HOME"); !home.empty()) {
        return JoinPath(JoinPath(JoinPath(home, ".config"), kSettingsFolder), "");
    }
    return {};
}

std::string SettingsReadPath(std::string_view name)
{
    if (!ProgramDirectoryWritable()) {
        if (const std::string user = UserSettingsDirectory(); !user.empty()) {
            if (std::string own = JoinPath(user, name); IsNormalFile(own)) {
                return own;
            }
        }
    }
    // Also reached when neither place has the file, so the caller can get a path that does not
    // exist.
    return ProgramDirPath(name);
}

std::string SettingsWritePath(std::string_view name)
{
    if (ProgramDirectoryWritable()) {
        return ProgramDirPath(name);
    }
    const std::string user = UserSettingsDirectory();
    if (user.empty()) {
        return ProgramDirPath(name);
    }
    // A folder that cannot be made makes the write fail, as an unwritable
    // program directory did before.
    PlatformCreatePrivateDirectory(user.c_str());
    return JoinPath(user, name);
}
