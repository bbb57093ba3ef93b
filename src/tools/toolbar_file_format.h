// The bytes of TBAR.CFG: the ten button records in order, each followed by
// its picture file name and, for an external function, the function's
// record and its texts.  Little-endian; every text is stored with its NUL
// and its length counts the NUL.  Reading and writing are pure functions
// over bytes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/external_function.h"
#include "tools/toolbar_buttons.h"

using ToolButtons = std::array<ToolButton, kToolbarButtonCount>;

// The longest picture name, title, program or working directory the file
// may hold (NUL included); parameters and DOS settings may be longer.
inline constexpr std::size_t kToolbarNameLimit = 260;
inline constexpr std::size_t kToolbarLongTextLimit = 1024;

// An external function as the file holds it.
struct ToolbarFileFunction {
    ExternalFunction record;  // the numbers only: its text pointers are null
    // Title, program, working directory, parameters, DOS settings; none
    // where the file stores a length of 0.
    std::array<std::optional<std::string>, 5> texts;
};

// One button as the file holds it; kinds 1030, 1031 and 1036 already read
// as 2030, 2031 and 2036.
struct ToolbarFileButton {
    USHORT kind = kButtonUnassigned;
    USHORT number = 0;
    std::optional<std::string> picture;
    std::optional<ToolbarFileFunction> function;  // only with kButtonExternal
};

// The buttons from the front of `bytes`, at most ten.  A record that is
// cut, names a kind or a dialog that does not exist, or holds a text that
// is too long or does not end with its only NUL ends the reading there.
std::vector<ToolbarFileButton> ParseToolbarFile(std::string_view bytes);

// The bytes of the file for `buttons`.
std::string ToolbarFileBytes(const ToolButtons& buttons);
