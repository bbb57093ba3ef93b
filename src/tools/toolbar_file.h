// TBAR.CFG: the ten button records in order, each followed by its picture
// file name and, for an external function, the function's record and its
// texts.  Little-endian; every text is stored with its NUL and its length
// counts the NUL.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tools/toolbar_buttons.h"

using ToolButtons = std::array<ToolButton, kToolbarButtonCount>;

// The bytes of the file for `buttons`.
std::string ToolbarFileBytes(const ToolButtons& buttons);

// Reads the buttons from `bytes` into `buttons`, button by button.  A record
// that is cut, names a kind or a dialog that does not exist, or holds a text
// that is too long or does not end with its NUL ends the reading: that
// button and the rest keep what they had.  Texts and records are new pool
// blocks; a replaced button's old ones are released.  Answers how many
// buttons were read.
int ReadToolbarFile(std::string_view bytes, ToolButtons* buttons);

// The longest picture name, title, program or working directory the file
// may hold (NUL included); parameters and DOS settings may be longer.
inline constexpr std::size_t kToolbarNameLimit = 260;
inline constexpr std::size_t kToolbarLongTextLimit = 1024;

// Start-up: the file from the start directory (when the user owns it and
// no one else may write it), else the one beside the program; then every
// button's picture on its toolbar item.
void LoadToolbar();

// Writes the file into the start directory, whole or not at all; a failure
// is told with message 22.  True when written.
bool SaveToolbar();
