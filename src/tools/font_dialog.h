// The font dialog (使用可能フォント): the fonts the edit window's
// presentation space offers, one line each; the chosen one becomes the
// editor font attributes, which the dialog dispatch then selects into both
// presentation spaces and TQE.INI keeps.
#pragma once

#include <string>

#include "platform/gpi.h"
#include "platform/types.h"

MRESULT FontDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// The line a font shows as: its face name, and for an image font
// " - <average width> X <maximum baseline extent>".
std::string FontLineText(const FONTMETRICS& font);

// The font attributes a listed font gives.
FATTRS FontAttributesOf(const FONTMETRICS& font);
