/*
 * Saves the current text through a replacement file that is committed only once WriteText has
 * succeeded, trying candidate paths in order until one works. RescueModifiedText wraps this for
 * the end of the process and reports on standard error. Going the other way, NewerRescueFile
 * compares the stamps of a file and its neighbour with the shared suffix, and
 * TellOfNewerRescueFile shows what it finds.
 */
#include "store/rescue_file.h"

#include <cstdio>
#include <vector>

#include "core/directories.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/resource_strings.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/text_writer.h"

namespace {

constexpr char kRescueSuffix[] = ".tqe-rescue";
constexpr ULONG kUntitledNameId = 9;
constexpr ULONG kNewerRescueMessage = 63;

std::string BaseName(const std::string& path)
{
    // Without a separator the whole path is the name; otherwise the + 1 skips it, so where '/'
    // separates, "a/b.txt" gives "b.txt".
    const std::size_t separator = path.rfind(PATH_SEPARATOR);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Whole or not at all, as every file the editor writes.
bool WriteTextTo(const std::string& path, bool* endsEarly)
{
    HFILE file = NULLHANDLE;
    if (PlatformCreateReplacement(path.c_str(), &file) != NO_ERROR) {
        return false;
    }
    const TextWritten written = WriteText(file, *g_editor.text.lines);
    if (!written.ok) {
        PlatformDiscardReplacement(file);
        return false;
    }
    *endsEarly = written.endsEarly;
    return PlatformCommitReplacement(file) == NO_ERROR;
}

}  // namespace

RescueWritten WriteRescueFile()
{
    RescueWritten result;
    if (g_editor.text.lines == nullptr) {
        return result;
    }
    // WriteText reads the line index, not the line buffer, so the line being typed must be
    // committed first.
    CommitLine();
    const std::string& name = g_editor.paths.currentFileName;
    std::vector<std::string> places;
    if (!name.empty()) {
        places.push_back(name + kRescueSuffix);
    }
    const std::string base = name.empty() ? LoadResourceString(kUntitledNameId, 81) : BaseName(name);
    // The fallback uses the base name: "a/b.txt" tries "a/b.txt.tqe-rescue" first, then
    // "b.txt.tqe-rescue" at the settings path. An untitled text has only this place.
    places.push_back(SettingsWritePath(base + kRescueSuffix));
    for (const std::string& place : places) {
        if (WriteTextTo(place, &result.endsEarly)) {
            result.path = place;
            return result;
        }
    }
    return result;
}

bool RescueModifiedText()
{
    const LineBuffer* buffer = g_editor.text.buffer;
    // A typed change may still stand only in the line buffer, so its dirty flag counts as well as
    // the document's.
    if (!g_editor.text.documentModified && (buffer == nullptr || buffer->dirty == 0)) {
        return true;
    }
    const RescueWritten rescue = WriteRescueFile();
    if (rescue.path.empty()) {
        std::fprintf(stderr, "tqe: the modified text could not be written to a rescue file\n");
        return false;
    }
    std::fprintf(stderr, "tqe: the modified text was written to %s\n",
                 cp932::ToUtf8(rescue.path).c_str());
    return true;
}

std::string NewerRescueFile(const std::string& fileName)
{
    const std::string rescue = fileName + kRescueSuffix;
    PlatformFileStamp file;
    PlatformFileStamp saved;
    // Equal stamps do not count as newer, but when the file itself is missing, an existing rescue
    // file is answered whatever its age.
    if (PlatformQueryFileStamp(fileName.c_str(), &file) != NO_ERROR ||
        PlatformQueryFileStamp(rescue.c_str(), &saved) != NO_ERROR || !saved.exists ||
        (file.exists && saved.modified <= file.modified)) {
        return {};
    }
    return rescue;
}

void TellOfNewerRescueFile(const std::string& fileName)
{
    const std::string rescue = NewerRescueFile(fileName);
    if (!rescue.empty()) {
        ShowMessageBoxWith(HWND_DESKTOP, kNewerRescueMessage, MB_WARNING, rescue);
    }
}
