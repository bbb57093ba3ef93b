/*
 * Goes through the system's switch list and asks the windows whose titles begin with the program's
 * display name which file they edit. The first one whose canonical path equals the wanted one is
 * returned.
 */
#include "search/copy_finder.h"

#include <cstring>
#include <vector>

#include "core/editor_state.h"
#include "core/resource_strings.h"
#include "core/user_messages.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/shared_memory.h"
#include "platform/switch_list.h"
#include "platform/win.h"

namespace {

constexpr LONG kDisplayNameLimit = 61;

// Only A to Z are folded. A title shorter than the prefix fails at its ending zero, before
// anything beyond it is read.
bool StartsWithIgnoringCase(const char* title, const std::string& prefix)
{
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (title[i] == '\0' || lower(title[i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

// Asks the copy behind `window` for its file and tells whether it is
// `canonical`.  The answer's block is freed in every case.
bool EditsFile(HWND window, const std::string& canonical)
{
    auto* block = reinterpret_cast<char*>(WinSendMsg(window, UM_QUERYFILEPATH, 0, 0));
    if (block == nullptr) {
        return false;
    }
    // Access to the shared block must be obtained before its text is read; if that fails, the path
    // is not looked at.
    const bool same = DosGetSharedMem(block, PAG_READ) == NO_ERROR &&
                      PlatformCanonicalPath(block) == canonical;
    DosFreeMem(block);
    return same;
}

}  // namespace

HWND FindCopyEditing(const std::string& path)
{
    const std::string canonical = PlatformCanonicalPath(path.c_str());
    if (canonical.empty()) {
        return NULLHANDLE;
    }
    const HAB hab = g_editor.windows.hab;
    const ULONG count = WinQuerySwitchList(hab, nullptr, 0);
    if (count == 0) {
        return NULLHANDLE;
    }
    // Room for the count and every entry; entries are at least as aligned.
    std::vector<SWENTRY> storage(count + 1);
    auto* list = reinterpret_cast<SWBLOCK*>(storage.data());
    const ULONG filled = WinQuerySwitchList(hab, list, static_cast<ULONG>(storage.size() * sizeof(SWENTRY)));
    const std::string displayName = LoadResourceString(kDisplayNameId, kDisplayNameLimit);
    // The list can change between the two queries, so both counts bound the loop.
    for (ULONG i = 0; i < filled && i < count; ++i) {
        const SWCNTRL& control = list->aswentry[i].swctl;
        // The extra byte keeps the title zero-terminated even when it fills its field.
        char title[kSwitchTitleSize + 1] = {};
        std::memcpy(title, control.szSwtitle, kSwitchTitleSize);
        // The title test comes first, so windows of other programs are not sent the request.
        if (StartsWithIgnoringCase(title, displayName) && EditsFile(control.hwnd, canonical)) {
            return control.hwnd;
        }
    }
    return NULLHANDLE;
}
