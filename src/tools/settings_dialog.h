// The settings dialog (諸設定): the tab count, the keyword index file for
// keyword help and whether line ends are marked, applied at once.  The tab
// count and the index file last for the run; the line-end switch is kept
// in TQE.INI.
#pragma once

#include <string_view>

#include "platform/types.h"

MRESULT SettingsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// What a typed tab count asks for: an empty field keeps the count; a
// leading decimal number (leading blanks and a sign allowed, reading
// stops at the first other character) from 1 to 255 becomes it; anything
// else (0, a negative number, text without a number, more than a line
// holds) is refused.
struct TabCountEntry {
    enum Kind { Keep, Take, Refuse } kind;
    int count;  // with Take
};
TabCountEntry ReadTabCount(std::string_view typed);
