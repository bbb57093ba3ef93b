/*
 * Checks how a start position given as text is split into line and column, using a table of inputs
 * and then a null pointer, which counts as 0:0.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

struct PositionCase {
    const char* text;
    std::int32_t line;
    std::int32_t column;
};

TEST(StartPosition, ParsesLineColonColumnAndKeepsWhatItReached)
{
    // A line part that is no number ends the parse at once: "x:5" gives column 0, not 5.
    const PositionCase cases[] = {
        {"0:0", 0, 0},
        {"0:5", 0, 5},
        {"119:4", 119, 4},
        {"12", 12, 0},
        {"12:", 12, 0},
        {"x:5", 0, 0},
        {"", 0, 0},
        {"-3:2", -3, 2},
        // Beyond 32 bits saturates rather than wrapping to another line.
        {"99999999999:1", 2147483647, 1},
    };
    for (const auto& c : cases) {
        const StartPosition p = ParseStartPosition(c.text);
        EXPECT_EQ(p.line, c.line) << c.text;
        EXPECT_EQ(p.column, c.column) << c.text;
    }
    const StartPosition none = ParseStartPosition(nullptr);
    EXPECT_EQ(none.line, 0);
    EXPECT_EQ(none.column, 0);
}

}  // namespace
