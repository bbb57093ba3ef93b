// The keyboard as the editor sees it: the WM_CHAR flag and virtual-key
// values (platform/keys.h), the layout of WM_CHAR's two words, and the
// physical key state that long operations poll for Esc.
#pragma once

#include "platform/keys.h"
#include "platform/types.h"

// WM_CHAR's words.  mp1: flags in the low 16 bits, repeat count in bits
// 16-23, PC scan code in bits 24-31.  mp2: the character in the low 16 bits
// (a double-byte character with its lead byte low), the virtual key above.
struct CharMsg {
    USHORT flags = 0;
    UCHAR repeat = 1;
    UCHAR scanCode = 0;
    USHORT character = 0;
    USHORT virtualKey = 0;
};

constexpr MPARAM CharMsgMp1(const CharMsg& key)
{
    return MPFROMSH2CH(key.flags, key.repeat, key.scanCode);
}
constexpr MPARAM CharMsgMp2(const CharMsg& key)
{
    return MPFROM2SHORT(key.character, key.virtualKey);
}
constexpr CharMsg CharMsgOf(MPARAM mp1, MPARAM mp2)
{
    return CharMsg{SHORT1FROMMP(mp1), CHAR3FROMMP(mp1), CHAR4FROMMP(mp1), SHORT1FROMMP(mp2),
                   SHORT2FROMMP(mp2)};
}

// kKeyDownBit while the key of that PC scan code is held, else 0.  Key
// strokes the user has already typed are queued as WM_CHAR first (no window
// procedure runs meanwhile), so discarding the queued key messages after an
// Esc stop removes exactly the keys typed during the operation.
LONG WinGetPhysKeyState(HWND desktop, LONG scanCode);
