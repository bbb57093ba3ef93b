/*
 * Converts between the history's list of strings and its NUL-separated bytes. Reading takes a
 * string only once its NUL is found, so "ab", NUL, NUL, "cd" gives "ab" and an empty string, and
 * drops "cd".
 */
#include "search/history_file_format.h"

std::vector<std::string> ParseHistoryFile(std::string_view bytes)
{
    std::vector<std::string> strings;
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\0'); end != std::string_view::npos; end = bytes.find('\0', start)) {
        if (end - start < kHistoryStringLimit) {
            strings.emplace_back(bytes.substr(start, end - start));
        }
        start = end + 1;
    }
    return strings;
}

std::string FormatHistoryFile(const std::vector<std::string>& newestFirst)
{
    std::string bytes;
    for (std::size_t i = 0; i < newestFirst.size() && i < kHistoryStringsStored; ++i) {
        bytes.append(newestFirst[i]);
        bytes.push_back('\0');
    }
    return bytes;
}
