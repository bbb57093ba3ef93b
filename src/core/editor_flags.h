// The editor's switches: the ones the settings file keeps (bit i of its
// switch word is the i-th field below, in order) and the ones that live only
// for the run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gpi.h"

struct EditorFlags {
    // Kept in the settings file, in bit order.
    bool convertAtCursor = false;
    bool inlineConversion = false;
    bool showLineNumbers = false;
    bool toolbarShown = false;
    bool insertMode = true;
    bool autoIndent = true;
    bool showLineEnds = true;
    bool cursorPastLineEnd = true;
    bool boxMode = false;
    bool menuBarShown = true;
    // For the run only.
    bool markActive = false;
    bool macroRecording = false;
    int tabCount = 4;
    std::string keywordIndexName = "EPMKWHLP.NDX";
};

// The font and position the settings file keeps besides the switches.
struct StoredAppearance {
    FATTRS editorFont{};
    char text[12] = {};  // kept in the file, used for nothing else
    // Status-line font (the desktop's default, not stored).
    FATTRS statusFont{};
    LONG statusCharWidth = 0;
    LONG statusHeight = 0;  // maximum baseline extent
    LONG statusDescent = 0;
};
