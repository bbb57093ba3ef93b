// Desktop objects: an existing host path is an object, and so is a desktop
// id such as <WP_DESKTOP> (the user's desktop folder); opening one hands it
// to the desktop's default application (a desktop launcher is launched, not
// opened as text).
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/programs.h"
#include "platform/system/program_start_internal.h"
#include "platform/windows/lasting.h"

namespace {

struct ObjectTable {
    std::mutex mutex;
    std::vector<std::string> paths;  // handle = index + 1
};

ObjectTable& Objects() { return layer::Lasting<ObjectTable>(); }

std::string Home()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

// The user's desktop folder as the desktop's own settings name it
// (XDG_DESKTOP_DIR in user-dirs.dirs), else ~/Desktop.
std::string DesktopFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config != nullptr && config[0] == '/' ? config : Home() + "/.config";
    std::ifstream dirs(folder + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
        if (!line.starts_with(kKey) || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.starts_with("$HOME")) {
            value = Home() + value.substr(5);
        }
        if (!value.empty() && value.front() == '/') {
            return value;
        }
    }
    return Home() + "/Desktop";
}

// The host folder a desktop id stands for; empty for an id the layer does
// not know.
std::string FolderOfDesktopId(const std::string& id)
{
    if (id == "<WP_DESKTOP>") {
        return DesktopFolder();
    }
    if (id == "<WP_DRIVES>") {
        return "/";
    }
    return {};
}

}  // namespace

HOBJECT WinQueryObject(PCSZ name)
{
    std::string host;
    struct stat info {};
    if (name == nullptr || !cp932::ToUtf8Exact(name, &host) || host.empty()) {
        return 0;
    }
    if (host.front() == '<' && host.back() == '>') {
        host = FolderOfDesktopId(host);
    }
    if (host.empty() || stat(host.c_str(), &info) != 0) {
        return 0;
    }
    ObjectTable& table = Objects();
    std::lock_guard lock(table.mutex);
    for (std::size_t i = 0; i < table.paths.size(); ++i) {
        if (table.paths[i] == host) {
            return static_cast<HOBJECT>(i + 1);
        }
    }
    table.paths.push_back(host);
    return static_cast<HOBJECT>(table.paths.size());
}

BOOL WinSetObjectData(HOBJECT object, PCSZ setup)
{
    if (setup == nullptr || std::string_view(setup) != "OPEN=DEFAULT") {
        return FALSE;
    }
    std::string path;
    {
        ObjectTable& table = Objects();
        std::lock_guard lock(table.mutex);
        if (object == 0 || object > table.paths.size()) {
            return FALSE;
        }
        path = table.paths[object - 1];
    }
    layer::SpawnRequest request;
    if (path.ends_with(".desktop")) {
        request.argv = {layer::ResolveProgram("gio"), "launch", path};
    } else {
        request.argv = {layer::ResolveProgram("xdg-open"), path};
    }
    request.quiet = true;
    return layer::Spawn(request, nullptr) == NO_ERROR ? TRUE : FALSE;
}
