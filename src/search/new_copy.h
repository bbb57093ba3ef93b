// Starting a new copy of the editor on a file at a place.
#pragma once

#include <cstdint>
#include <string>

// The file is the new copy's first argument, whole (no shell sees it), and
// "LINE:COLUMN" its second; it starts in the start directory.
void StartNewCopy(const std::string& path, std::int32_t line, std::int32_t column);
