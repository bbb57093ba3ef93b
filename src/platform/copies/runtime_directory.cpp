#include "platform/copies/runtime_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/testing/test_hooks_copies.h"

namespace {

std::mutex hookMutex;
std::string hookDirectory;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ChosenDirectory()
{
    {
        std::lock_guard lock(hookMutex);
        if (!hookDirectory.empty()) {
            return hookDirectory;
        }
    }
    if (std::string named = Environment("TQE_PLATFORM_RUNTIME_DIR"); !named.empty()) {
        return named;
    }
    // A relative runtime directory is not one: the base directory rules
    // ask for it to be ignored.
    if (std::string runtime = Environment("XDG_RUNTIME_DIR"); runtime.starts_with('/')) {
        return runtime + "/tessera";
    }
    return "/tmp/tessera-" + std::to_string(geteuid());
}

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Another user could have made the name first (in /tmp anyone can): only
// a directory that is ours alone is trusted, never what a link points to.
bool PrivateToThisUser(const std::string& directory)
{
    struct stat info {};
    return lstat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

namespace testhooks {

void UseRuntimeDirectory(const std::string& directory)
{
    std::lock_guard lock(hookMutex);
    hookDirectory = directory;
}

}  // namespace testhooks

namespace layer {

std::string PrepareRuntimeDirectory()
{
    const std::string directory = WithoutTrailingSeparators(ChosenDirectory());
    if (mkdir(directory.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return {};
    }
    return PrivateToThisUser(directory) ? directory : std::string();
}

}  // namespace layer
