// The system clipboard, text only.  Text goes over as CP932 bytes with CR LF
// line ends and a terminating zero; the host sees Unicode with LF.  Beside
// it the editor puts its own form, the text's bytes exactly, which every
// running copy of the editor reads back unchanged.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr ULONG CF_TEXT = 1;
inline constexpr ULONG CFI_POINTER = 0x0400;

// The editor's own form: a ULONG byte count, then that many CP932 bytes as
// the lines hold them (any byte, NUL included), lines joined by CR LF.  Other
// programs do not see it; they take CF_TEXT.
inline constexpr ULONG CF_CP932BYTES = 0xC001;

// FALSE when this process has the clipboard open already.
BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);

// TRUE (with CFI_POINTER in *info) when the clipboard holds text, or for
// CF_CP932BYTES the editor's own form.
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG format, ULONG* info);

// Puts the data at `data`, a giveable shared object (DosAllocSharedMem), on
// the clipboard: for CF_TEXT zero-terminated CP932 text, for CF_CP932BYTES
// the editor's own form.  Formats set while the clipboard is open go over
// together.  The object is freed: it was given away.  FALSE when the
// clipboard is not open or `data` is not such an object (or not of the form).
BOOL WinSetClipbrdData(HAB hab, std::uintptr_t data, ULONG format, ULONG info);

// CF_TEXT: the clipboard's text as zero-terminated CP932 bytes with every
// line end (CR LF, LF CR, CR or LF) made CR LF.  Characters CP932 cannot
// express come out as a middle dot (0x81 0x45), never as other text.
// CF_CP932BYTES: the editor's own form, as it was put there.  Valid until the
// clipboard is closed; 0 when it is not open or holds nothing of the format.
std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG format);

// Whether the last WinQueryClipbrdData put substitutes in, so the caller can
// tell the user that the pasted text differs from the copied one.
bool ClipboardTextHadSubstitutes();
