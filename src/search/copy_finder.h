// Finding the running copy of the editor (this one included) that edits a
// given file: each copy in the switch list is asked for its file's path,
// and the paths are compared as canonical names.
#pragma once

#include <string>

#include "platform/types.h"

// The window to send the copy's requests to; NULLHANDLE when no copy edits
// `path`.
HWND FindCopyEditing(const std::string& path);
