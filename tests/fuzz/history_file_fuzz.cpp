// Feeds arbitrary bytes to the reader of the search history's file: every
// string it takes is shorter than the limit and holds no NUL, and what the
// writer makes of them reads back as the first fifty of them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/history_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input: the sanitizers see any read past it.
    const std::vector<char> file(data, data + size);
    const std::vector<std::string> strings = ParseHistoryFile(std::string_view(file.data(), file.size()));
    for (const std::string& text : strings) {
        if (text.size() >= kHistoryStringLimit || text.find('\0') != std::string::npos) {
            __builtin_trap();
        }
    }
    std::vector<std::string> stored(strings.begin(),
                                    strings.begin() + static_cast<std::ptrdiff_t>(std::min(strings.size(), kHistoryStringsStored)));
    if (ParseHistoryFile(FormatHistoryFile(strings)) != stored) {
        __builtin_trap();  // the file does not hold what was written
    }
    return 0;
}
