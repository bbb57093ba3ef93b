#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <limits>

StartPosition ParseStartPosition(const char* text)
{
    long line = 0;
    long column = 0;
    if (text != nullptr) {
        std::sscanf(text, "%ld:%ld", &line, &column);
    }
    // Held in 32 bits; an out-of-range number saturates instead of wrapping
    // into some other line.
    const auto clamp = [](long value) {
        return static_cast<std::int32_t>(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max()));
    };
    return StartPosition{clamp(line), clamp(column)};
}
