// The system clipboard, text only.  Text goes over as CP932 bytes with CR LF
// line ends and a terminating zero; the host sees Unicode with LF.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr ULONG CF_TEXT = 1;
inline constexpr ULONG CFI_POINTER = 0x0400;

// FALSE when this process has the clipboard open already.
BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);

// TRUE (with CFI_POINTER in *info) when the clipboard holds text.
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG format, ULONG* info);

// Puts the zero-terminated CP932 text at `data`, a giveable shared object
// (DosAllocSharedMem), on the clipboard.  The object is freed: it was given
// away.  FALSE when the clipboard is not open or `data` is not such an object.
BOOL WinSetClipbrdData(HAB hab, std::uintptr_t data, ULONG format, ULONG info);

// The clipboard's text as zero-terminated CP932 bytes with every line end
// (CR LF, LF CR, CR or LF) made CR LF; valid until the clipboard is closed.
// 0 when the clipboard is not open or holds no text.  Characters CP932
// cannot express come out as a middle dot (0x81 0x45), never as other text.
std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG format);

// Whether the last WinQueryClipbrdData put substitutes in, so the caller can
// tell the user that the pasted text differs from the copied one.
bool ClipboardTextHadSubstitutes();
