/*
 * Keeps two file stamps in the shared paths: the known one, set by a read or a write, tells
 * whether a save would overwrite foreign changes; the image one, set by a read and left alone by a
 * write, tells whether the file can still stand in for the loaded image. An empty name means there
 * is nothing to compare.
 */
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
    // A failed query or a missing file leaves the name empty, so FileChangedSinceKnown answers
    // false.
    paths.knownFileName = rc == NO_ERROR && stamp.exists ? name : std::string();
    paths.knownFile = stamp;
}

}  // namespace

PlatformFileStamp FileVersionOf(HFILE file)
{
    PlatformFileStamp stamp;
    if (PlatformQueryOpenFileStamp(file, &stamp) != NO_ERROR) {
        stamp = {};
    }
    return stamp;
}

void RememberFileRead(const PlatformFileStamp& read, const std::string& name)
{
    Remember(name, NO_ERROR, read);
    // Copied after Remember, so a stamp without a file empties this name too.
    g_editor.paths.imageFileName = g_editor.paths.knownFileName;
    g_editor.paths.imageFile = read;
}

HFILE OpenImageSource()
{
    const Paths& paths = g_editor.paths;
    if (g_editor.text.fileImage.base == nullptr || paths.imageFileName.empty()) {
        return NULLHANDLE;
    }
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(paths.imageFileName.c_str(), &file, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
        return NULLHANDLE;
    }
    PlatformFileStamp now;
    // The stamp comes from the open handle, not the name, so the file checked is the one returned
    // even if the name is replaced meanwhile.
    if (PlatformQueryOpenFileStamp(file, &now) != NO_ERROR || !SameVersion(now, paths.imageFile) ||
        now.size < g_editor.text.fileImage.size) {
        DosClose(file);
        return NULLHANDLE;
    }
    return file;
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
    g_editor.paths.imageFileName.clear();
    g_editor.paths.imageFile = {};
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
    // The known stamp has exists set, so one without it counts as changed.
    return !SameVersion(now, paths.knownFile);
}
