// The editor's command line: the file to open and the start position.
#pragma once

#include "core/editor_state.h"

// Parses "line:column" (0-based, signed); a malformed text leaves the
// fields the parse did not reach at 0.
StartPosition ParseStartPosition(const char* text);
