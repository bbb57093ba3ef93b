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

// Whether `path` names a normal file that exists.
bool IsNormalFile(const std::string& path);

// The per-user settings folder: $XDG_CONFIG_HOME/tessera/ when that
// variable holds an absolute path, else $HOME/.config/tessera/; empty
// without either.  Ends with the separator.
std::string UserSettingsDirectory();

// Where a settings file the program keeps beside itself (TQE.INI, KEY.CFG,
// $FINDLST.TQE, the program directory's TBAR.CFG) is read from and written
// to.  Every reader and writer of those files goes through these two, so
// the place is decided once: beside the program where the user may write
// the program directory; otherwise written to the per-user folder (made
// private to him when missing) and read from there first, then from beside
// the program.
std::string SettingsReadPath(std::string_view name);
std::string SettingsWritePath(std::string_view name);
