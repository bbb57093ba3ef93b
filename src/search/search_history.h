// The search history: the strings searched for, newest first, without
// duplicates, kept in "$FINDLST.TQE" beside the program (its bytes:
// history_file_format.h); the file is written whole or not at all.  In memory the history is a PtrList owning NUL-ended
// pool copies (g_editor.lists.searchHistory), absent until first needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/history_file_format.h"

// Adds `text` at the head and saves the file.  False when the text is too
// long, when the history had to be read first and a file that is there
// could not be read (a missing file is an empty history), or when the
// string or the file could not be stored.
bool AddToHistory(std::string_view text);
// Removes every entry equal to `text`, then adds it at the head and saves.
// Does nothing while the history is absent.
bool RememberSearch(std::string_view text);
// Drops the history in memory and reads it again from the file; false when
// the file cannot be opened (the history is then empty).
bool ReloadHistory();
// Writes the file; false when it could not be replaced (it is unchanged).
bool SaveHistory();
// Frees the history; the file is left alone (command 151).
void DropHistory();

bool HistoryExists();
// The history newest first; empty while it is absent.
std::vector<std::string> HistoryStrings();
