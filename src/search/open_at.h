// The common end of a tag jump and a function reference: the copy that
// edits the file moves to the place, or a new copy starts on it.
#pragma once

#include <cstdint>
#include <string>

// Does nothing when `path` is not a file that can be read.
void OpenAt(const std::string& path, std::int32_t line, std::int32_t column);
