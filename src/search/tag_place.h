// Where a tag jump or a function reference leads: a file and a place in it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct TagPlace {
    std::string path;
    std::int32_t line = 0;    // 0-based, never negative
    std::int32_t column = 0;  // 0-based byte offset, never negative
};

// What reading a cursor line needs to know of the world, so that it can be
// tried without one.
struct TagJumpSurroundings {
    std::string fileDirectory;   // of the edited file; may be empty
    std::string startDirectory;  // where the editor was started
    std::string editedFileName;  // tells C from C++ for include directories
    // An environment variable's value; none when it is not set.
    std::function<std::optional<std::string>(std::string_view)> variable;
    // Whether a normal file of that name exists.
    std::function<bool(const std::string&)> isFile;
};

// The decimal number at the start of `text` as atoi reads it (leading white
// space, a sign), bounded by the text and saturated to +-(2^31 - 1).
std::int32_t ReadDecimal(std::string_view text);

// `name` as a path: itself when it holds a separator, else joined to the
// edited file's directory, or the start directory when that is empty.
std::string PathNear(const std::string& name, const TagJumpSurroundings& around);
