// Texts of the program's string table, as CP932.
#pragma once

#include <string>

#include "platform/types.h"

// The program's display name, which every frame title and switch entry of
// the editor begins with.
inline constexpr ULONG kDisplayNameId = 2;

// String `id` cut to `limit` bytes less its terminator (at a character
// boundary); empty when the table has no such string.
std::string LoadResourceString(ULONG id, LONG limit);
