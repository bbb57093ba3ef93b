// Desktop objects: an existing host path is an object; opening it hands it
// to the desktop's default application (a desktop launcher is launched, not
// opened as text).
#include <sys/stat.h>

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

}  // namespace

HOBJECT WinQueryObject(PCSZ name)
{
    std::string host;
    struct stat info {};
    if (name == nullptr || !cp932::ToUtf8Exact(name, &host) || host.empty() ||
        stat(host.c_str(), &info) != 0) {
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
