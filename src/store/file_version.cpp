#include "store/file_version.h"

#include "core/editor_state.h"
#include "platform/files.h"

namespace {

bool SameVersion(const PlatformFileStamp& a, const PlatformFileStamp& b)
{
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode &&
           a.size == b.size && a.modified == b.modified;
}

void Remember(const std::string& name, APIRET rc, const PlatformFileStamp& stamp)
{
    Paths& paths = g_editor.paths;
    paths.knownFileName = rc == NO_ERROR && stamp.exists ? name : std::string();
    paths.knownFile = stamp;
}

}  // namespace

void RememberFileRead(HFILE file, const std::string& name)
{
    PlatformFileStamp stamp;
    const APIRET rc = PlatformQueryOpenFileStamp(file, &stamp);
    Remember(name, rc, stamp);
}

void RememberFileWritten(const std::string& name)
{
    PlatformFileStamp stamp;
    const APIRET rc = PlatformQueryFileStamp(name.c_str(), &stamp);
    Remember(name, rc, stamp);
}

void ForgetFileVersion()
{
    g_editor.paths.knownFileName.clear();
    g_editor.paths.knownFile = {};
}

bool FileChangedSinceKnown(const std::string& name)
{
    const Paths& paths = g_editor.paths;
    if (paths.knownFileName.empty() || paths.knownFileName != name) {
        return false;
    }
    PlatformFileStamp now;
    if (PlatformQueryFileStamp(name.c_str(), &now) != NO_ERROR) {
        return false;  // the save itself will say what is wrong
    }
    return !SameVersion(now, paths.knownFile);
}
