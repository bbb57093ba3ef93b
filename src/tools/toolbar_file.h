// TBAR.CFG: where it is read from and written to, and its buttons made
// into the toolbar's own (pool blocks).  The bytes are toolbar_file_format's.
#pragma once

#include <string_view>

#include "tools/toolbar_file_format.h"

// Reads the buttons from `bytes` into `buttons` (ParseToolbarFile): from
// the first record that cannot be read on, the buttons keep what they had.
// Texts and records are new pool blocks; a replaced button's old ones are
// released.  Answers how many buttons were read.
int ReadToolbarFile(std::string_view bytes, ToolButtons* buttons);

// Start-up: the file from the start directory (when the user owns it and
// no one else may write it), else the one beside the program; then every
// button's picture on its toolbar item.
void LoadToolbar();

// Writes the file into the start directory, whole or not at all; a failure
// is told with message 22.  True when written.
bool SaveToolbar();
