// The switch list: the entries of every running copy of the editor for this
// user.  A copy adds its frame's entry and keeps its title current; asking
// for the list gives this copy's own entries (with their own windows) first,
// then each other copy's, whose windows are proxies that messages reach
// across processes.  Titles are CP932.
#pragma once

#include "platform/types.h"

inline constexpr ULONG SWL_VISIBLE = 0x04;   // in uchVisibility
inline constexpr ULONG SWL_JUMPABLE = 0x02;  // in fbJump

// The title field: 63 bytes and the terminator.
inline constexpr std::size_t kSwitchTitleSize = 64;

// One entry's record; 96 bytes, as stored records expect.
struct SWCNTRL {
    HWND hwnd;           // the window messages for this entry go to
    HWND hwndIcon;
    ULONG hprog;
    PID idProcess;
    ULONG idSession;
    ULONG uchVisibility;
    ULONG fbJump;
    CHAR szSwtitle[kSwitchTitleSize];
    ULONG bProgType;
};
static_assert(sizeof(SWCNTRL) == 96);

struct SWENTRY {
    HSWITCH hswitch;
    SWCNTRL swctl;
};

// A list as WinQuerySwitchList fills it: the count, then that many entries.
struct SWBLOCK {
    ULONG cswentry;
    SWENTRY aswentry[1];
};

// Adds an entry with the record's contents (the title is cut to its field);
// the entry's handle, or 0 when `control` is null.
HSWITCH WinAddSwitchEntry(const SWCNTRL* control);
// Replaces an entry's record; 0 on success.
ULONG WinChangeSwitchEntry(HSWITCH entry, const SWCNTRL* control);
// 0 on success; an unknown handle is an error.
ULONG WinRemoveSwitchEntry(HSWITCH entry);
// With no block: how many entries there are.  Otherwise fills the block with
// as many entries as `bufferSize` bytes hold and answers how many it filled.
ULONG WinQuerySwitchList(HAB hab, SWBLOCK* block, ULONG bufferSize);
