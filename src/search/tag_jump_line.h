// Reading the cursor line as a place to jump to.  First the editor's own
// forms: a file name followed by "(12)", " 12" or " 12:5", or an include
// directive.  When they name no file, the form compilers and tools print:
// "path:12:" or "path:12:5:", also after "In file included from ".
#pragma once

#include <optional>
#include <string_view>

#include "search/tag_place.h"

// The place the line names by the editor's own forms; none when it names
// none (an include without its closing quote, a system include found in no
// directory, an empty line).  The file is not checked.
std::optional<TagPlace> ReadTagJumpLine(std::string_view line, const TagJumpSurroundings& around);

// The place a tool's message names, with a file that exists; none else.
std::optional<TagPlace> ReadToolMessageLine(std::string_view line, const TagJumpSurroundings& around);

// The place to jump to: the editor's own forms when their file exists, else
// a tool's message.
std::optional<TagPlace> TagJumpTarget(std::string_view line, const TagJumpSurroundings& around);
