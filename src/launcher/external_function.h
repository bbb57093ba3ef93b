// The description of a program that a toolbar button (or the editor itself)
// starts as a session of its own.  The texts belong to whoever made the
// record; the launcher only reads them.
#pragma once

#include "platform/types.h"

// Control flags (the session control flags of the same values).
inline constexpr USHORT kExternalInvisible = 0x0001;
inline constexpr USHORT kExternalMaximized = 0x0002;
inline constexpr USHORT kExternalMinimized = 0x0004;
inline constexpr USHORT kExternalNoAutoClose = 0x0008;
inline constexpr USHORT kExternalUsePosition = 0x8000;

// Session types; bit 15 marks DOS/V (with the two DOS types only).
inline constexpr USHORT kSessionChosenBySystem = 0;
inline constexpr USHORT kSessionFullScreen = 1;
inline constexpr USHORT kSessionWindowed = 2;
inline constexpr USHORT kSessionWindowProgram = 3;
inline constexpr USHORT kSessionDosFullScreen = 4;
inline constexpr USHORT kSessionDosWindow = 7;
inline constexpr USHORT kSessionDesktopObject = 10;
inline constexpr USHORT kSessionDosV = 0x8000;

// Start options, held where the stored record keeps a reserved 0: the
// editor's own starts (a new copy for a tag jump) take their parameters as
// written, without asking for a [prompt] part.
inline constexpr USHORT kStartAsWritten = 0x0001;

struct ExternalFunction {
    USHORT control = 0;
    USHORT foregroundBackground = 0;  // bit 0: start in the background
    USHORT sessionType = 0;
    USHORT x = 0;
    USHORT width = 0;
    USHORT y = 0;
    USHORT height = 0;
    USHORT startOptions = 0;     // never read from a file
    char* title = nullptr;
    char* program = nullptr;     // full path, a name along PATH, or the object for type 10
    char* workingDirectory = nullptr;
    char* parameters = nullptr;  // may hold one [prompt] part
    char* dosSettings = nullptr; // name=value lines separated by LF
};
