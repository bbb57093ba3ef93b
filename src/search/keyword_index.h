// The keyword index that keyword help reads (EPMKWHLP.NDX by default):
// lines of entries such as "(printf, view man ~)", a key, then the command
// to run with the word put where the tilde stands.  Lines end in CR and one
// more byte; the data ends at a NUL, a 0x1A or the file's end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The command of the first entry that `word` matches: the word is the key
// or a beginning of it (case matters), or the key holds an asterisk and the
// word begins with the key's part before it.  The command keeps its
// trailing blank ("view man ").
std::optional<std::string> FindKeywordCommandIn(std::string_view data, std::string_view word);
