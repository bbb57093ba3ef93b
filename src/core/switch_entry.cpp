/*
 * Adds, retitles and removes the frame's entry in the system switch list. The record is kept
 * between calls, so a new title goes out with the other fields unchanged. AddSwitchEntry needs the
 * frame window to exist and stores the entry's handle; the other two functions do nothing while
 * that handle is null.
 */
#include "core/switch_entry.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "platform/cp932.h"
#include "platform/switch_list.h"
#include "platform/win.h"

namespace {

// The entry's record as last given to the switch list; a change replaces
// the whole record.
SWCNTRL entryRecord{};

// Steps by whole characters: after 62 bytes a two-byte character would reach 64, over the room of
// 63, and is left out.
void SetTitle(SWCNTRL* record, const std::string& title)
{
    const std::size_t room = kSwitchTitleSize - 1;
    std::size_t length = 0;
    while (length < title.size()) {
        const std::size_t next =
            length + (cp932::IsLeadByte(static_cast<unsigned char>(title[length])) ? 2 : 1);
        if (next > room) {
            break;
        }
        length = next;
    }
    // A lone lead byte at the title's end is counted as two bytes, which steps past the end.
    length = std::min(length, title.size());
    // Clearing the field first removes the rest of a longer old title and leaves a terminator
    // after the new one.
    std::memset(record->szSwtitle, 0, sizeof record->szSwtitle);
    std::memcpy(record->szSwtitle, title.data(), length);
}

}  // namespace

void AddSwitchEntry(const std::string& title)
{
    WindowHandles& w = g_editor.windows;
    entryRecord = SWCNTRL{};
    entryRecord.hwnd = w.frame;
    TID thread = 0;
    WinQueryWindowProcess(w.frame, &entryRecord.idProcess, &thread);
    entryRecord.idSession = 0;
    entryRecord.uchVisibility = SWL_VISIBLE;
    entryRecord.fbJump = SWL_JUMPABLE;
    SetTitle(&entryRecord, title);
    w.switchEntry = WinAddSwitchEntry(&entryRecord);
}

void RetitleSwitchEntry(const std::string& title)
{
    if (g_editor.windows.switchEntry == NULLHANDLE) {
        return;
    }
    SetTitle(&entryRecord, title);
    WinChangeSwitchEntry(g_editor.windows.switchEntry, &entryRecord);
}

void RemoveSwitchEntry()
{
    if (g_editor.windows.switchEntry != NULLHANDLE) {
        WinRemoveSwitchEntry(g_editor.windows.switchEntry);
        g_editor.windows.switchEntry = NULLHANDLE;
    }
}
