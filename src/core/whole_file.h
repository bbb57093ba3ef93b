// Reading a small file of the editor's own (a tag file, an index) whole.
#pragma once

#include <optional>
#include <string>

// Whether the normal file `name` exists and may be opened for reading.
bool IsReadableFile(const std::string& name);

// The bytes of the normal file `name` (CP932); none when it is missing, is
// not a normal file or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& name);
