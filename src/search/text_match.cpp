/*
 * Searches the line's raw bytes with memmem and then accepts a hit only if both its ends fall on
 * character boundaries. The boundary map belongs to one call and is shared by the tests of all its
 * hits.
 */
#include "search/text_match.h"

#include <cstring>
#include <vector>

#include "platform/cp932.h"

namespace {

// Which offsets of a line start a character (the line's end counts), made
// once a candidate is found, so that lines without one cost no walk.
class CharacterStarts {
public:
    // Keeps a view only, so the line's bytes must outlive this object.
    explicit CharacterStarts(std::string_view line) : line_(line) {}

    bool At(std::size_t offset)
    {
        // An empty map means "not made yet".
        if (starts_.empty()) {
            starts_ = cp932::CharacterStarts(line_);
        }
        return offset <= line_.size() && starts_[offset];
    }

private:
    std::string_view line_;
    std::vector<bool> starts_;
};

const char* FindBytes(const char* from, const char* end, std::string_view needle)
{
    // The difference is never negative: a hit is at least one byte long, so hit + 1 is at most
    // end.
    if (static_cast<std::size_t>(end - from) < needle.size()) {
        return nullptr;
    }
    return static_cast<const char*>(memmem(from, static_cast<std::size_t>(end - from), needle.data(), needle.size()));
}

}  // namespace

bool CoversWholeCharacters(std::string_view line, std::size_t at, std::size_t length)
{
    if (at + length > line.size()) {
        return false;
    }
    CharacterStarts starts(line);
    return starts.At(at) && starts.At(at + length);
}

std::size_t FindInLine(std::string_view line, std::string_view needle, std::size_t from)
{
    if (needle.empty() || from >= line.size()) {
        return kNoMatch;
    }
    const char* end = line.data() + line.size();
    CharacterStarts starts(line);
    for (const char* hit = FindBytes(line.data() + from, end, needle); hit != nullptr;
         hit = FindBytes(hit + 1, end, needle)) {
        const auto at = static_cast<std::size_t>(hit - line.data());
        if (starts.At(at) && starts.At(at + needle.size())) {
            return at;
        }
    }
    return kNoMatch;
}
