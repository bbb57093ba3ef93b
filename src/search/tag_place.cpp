/*
 * Helpers that turn pieces of a cursor line into numbers and paths, working on their arguments
 * alone.
 */
#include "search/tag_place.h"

#include <limits>

#include "platform/dos.h"

std::int32_t ReadDecimal(std::string_view text)
{
    std::size_t k = 0;
    // The range from '\t' to '\r' covers the other white space atoi skips, without asking the
    // locale.
    while (k < text.size() && (text[k] == ' ' || (text[k] >= '\t' && text[k] <= '\r'))) {
        ++k;
    }
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        negative = text[k] == '-';
        ++k;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        // Clamped at each digit, so value is at most 2^31 before the next multiplication and 64
        // bits hold any run of digits: "99999999999" stays at 2147483648 here and leaves as
        // 2147483647.
        value = std::min(value * 10 + (text[k] - '0'), kLimit + 1);
    }
    // Saturated alike on both sides, so that the callers' "minus one" for
    // 1-based numbers cannot overflow.
    value = std::min(value, kLimit);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string PathNear(const std::string& name, const TagJumpSurroundings& around)
{
    if (name.find(PATH_SEPARATOR) != std::string::npos) {
        return name;
    }
    std::string path = around.fileDirectory.empty() ? around.startDirectory : around.fileDirectory;
    // With both directories empty the name stays relative; a separator here would move it to the
    // root.
    if (!path.empty() && path.back() != PATH_SEPARATOR) {
        path += PATH_SEPARATOR;
    }
    return path + name;
}
