// The bytes of the search history's file "$FINDLST.TQE": each string
// followed by one NUL byte, newest first, at most 50.  Pure functions over
// bytes, so that nothing in a damaged file is read as a C string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kHistoryFileName[] = "$FINDLST.TQE";
inline constexpr std::size_t kHistoryStringsStored = 50;
// A string this long or longer is neither added nor read back.
inline constexpr std::size_t kHistoryStringLimit = 255;

// The strings of a history file in file order.  A trailing piece without
// its NUL and a string of kHistoryStringLimit bytes or more are dropped.
std::vector<std::string> ParseHistoryFile(std::string_view bytes);
// The file's bytes for `newestFirst`, the first kHistoryStringsStored only.
std::string FormatHistoryFile(const std::vector<std::string>& newestFirst);
