// Finding bytes across the lines of the text fast: unchanged lines that lie
// one after another in the file image are searched as one stretch, so a
// scan of hundreds of megabytes costs little more than one memmem over
// them.  Each call takes the text-store lock while it looks at the entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct LineIndex;

struct RawHit {
    std::int32_t line = 0;
    std::size_t at = 0;  // byte offset in the line
};

// The first line in [from, end) whose stored bytes hold `needle`, with the
// offset of its first occurrence there, byte-wise (any byte position).
// Lines of length 0 hold nothing; `end` is cut to the line count.
std::optional<RawHit> NextRawHit(const LineIndex& index, std::int32_t from, std::int32_t end, std::string_view needle);
