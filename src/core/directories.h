// The directories the editor reads its files from: the start directory
// (where the user stood), the program directory (where the executable lies)
// and the join of the program directory with a file name.
#pragma once

#include <string>
#include <string_view>

// The current directory as an absolute host path ("/" at the root, no
// trailing separator elsewhere); empty when it cannot be read.
std::string QueryStartDirectory();

// The directory part of the program path, ending with the separator.  The
// program path is the executable's full path; a path without a separator
// (which the entry wrapper never hands over) falls back to `executablePath`,
// never to the current directory, so that a bare program name found through
// PATH does not read settings planted where the user stands.
std::string ProgramDirectoryOf(std::string_view programPath, std::string_view executablePath);

// `directory` joined to `name` with exactly one separator; the bare name when
// `directory` is empty.
std::string JoinPath(std::string_view directory, std::string_view name);

// The file `name` beside the program.
std::string ProgramDirPath(std::string_view name);

// Where a settings file the program keeps beside itself (TQE.INI, KEY.CFG,
// $FINDLST.TQE, the program directory's TBAR.CFG) is read from and written
// to.  Every reader and writer of those files goes through these two, so
// the place is decided once.
std::string SettingsReadPath(std::string_view name);
std::string SettingsWritePath(std::string_view name);
