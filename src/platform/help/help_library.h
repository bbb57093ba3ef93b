// The help library format (src/resources/help/FORMAT.md): panels with a
// resource id, a title and their text, and index entries naming panels.
// Reading is strict, so that a fault in the library shows when it is built
// and tested instead of as a missing panel in front of the user.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace helplib {

struct Panel {
    std::string title;  // UTF-8
    std::string text;   // UTF-8, lines separated by LF, no leading or trailing blank lines
    std::vector<std::string> pictures;  // file names in the picture folder, shown under the title
};

struct IndexEntry {
    std::string word;  // UTF-8
    USHORT panel;
};

struct Library {
    std::map<USHORT, Panel> panels;
    std::vector<IndexEntry> index;  // in the order written
    std::string pictureFolder;      // host path of the panels' pictures, ending with '/'
};

// The folder beside the library that holds its panels' pictures.
inline constexpr std::string_view kPictureFolder = "help-pictures";

struct ParseError {
    std::size_t line;  // 1-based
    std::string what;
};

// Reads a library; every fault is reported with its line.  The library is
// usable only when `errors` stays empty.
Library Parse(std::string_view text, std::vector<ParseError>* errors);

// Reads the file at `hostPath` (UTF-8).  False when it cannot be read or
// holds faults.
bool Load(const std::string& hostPath, Library* library, std::vector<ParseError>* errors);

}  // namespace helplib
