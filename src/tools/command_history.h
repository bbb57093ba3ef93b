// The pipe shell's command lines, newest first, for the rest of the run.
#pragma once

#include <string_view>

#include "platform/types.h"

// Adds a non-empty line unless it equals the newest one.
void AddCommand(std::string_view text);
// Appends the lines, newest first, to the list of box `id`; false (after
// message 28) when an insertion fails.
bool FillCommandBox(HWND dialog, ULONG id);
