// A settings file kept beside the program, read and written whole: read from
// SettingsReadPath, written through the platform's atomic replacement at
// SettingsWritePath, so the file holds the old bytes or the new ones.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file's bytes; nothing when it is missing, is no normal file or cannot
// be read.
std::optional<std::string> ReadSettingsBytes(std::string_view name);

// Whether anything stands at the file's name (readable or not).
bool SettingsFileExists(std::string_view name);

// Replaces the file by `bytes`; false, with the old file untouched, when
// any step fails.
bool WriteSettingsBytes(std::string_view name, std::string_view bytes);
