// A CP932 text of a given size for the store benchmark: program-like ASCII
// lines, Japanese lines of double-byte characters mixed with ASCII, empty
// lines and now and then a line longer than the editor's 255 bytes; CR LF
// line ends and a closing 0x1A, as the editor writes its files.
#pragma once

#include <cstdint>
#include <string>

// Writes about `bytes` bytes to `path`; false when the file cannot be written.
bool GenerateText(const std::string& path, std::uint64_t bytes);
