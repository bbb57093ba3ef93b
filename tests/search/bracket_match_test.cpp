// Command 158 through the real editor: forward and backward to the partner,
// nesting, brackets that are second bytes of double-byte characters, no
// partner, a cursor on no bracket, and Esc during a long scan.
#include <string>

#include "../editing/editing_fixture.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks_keys.h"
#include "search/bracket_match.h"

namespace {

// Opens short texts in the editor, puts the cursor on a byte, runs MatchBracket and compares the
// line and byte column it ends on. Each row of the table gets an editor session of its own; the
// second test uses one long text to check scrolling and stopping.
const std::string kLongVowel = "\x81\x5B";  // ー: its second byte is '['

struct BracketCase {
    const char* name;
    Lines lines;
    // Lines and columns count from 0, and columns count bytes: in "[" + kLongVowel + "]" the
    // partner is at 3, while the false '[' sits at 2.
    int line, column;
    int lineAfter, columnAfter;
};

class BracketMatchTest : public LineEditingTest {};

TEST_F(BracketMatchTest, GoesToThePartner)
{
    const BracketCase cases[] = {
        {"forward over a nested pair", {"f(a(b)c)"}, 0, 1, 0, 7},
        {"backward from a right parenthesis", {"f(a(b)c)"}, 0, 7, 0, 1},
        {"less-than to greater-than", {"x<a<b>>"}, 0, 1, 0, 6},
        {"across lines, empty ones too", {"int f() {", "", "  if (x) { y; }", "}"}, 0, 8, 3, 0},
        {"backward across lines", {"{", "  [a]", "}"}, 2, 0, 0, 0},
        {"a second byte is no bracket", {"[" + kLongVowel + "]"}, 0, 0, 0, 3},
        {"backward past a second byte", {"[" + kLongVowel + "]"}, 0, 3, 0, 0},
        {"no partner: the last line's first column", {"(", "a", "bcd"}, 0, 0, 2, 0},
        {"no partner backward: the first line", {"ab", "x)"}, 1, 1, 0, 0},
        {"not a bracket: nothing moves", {"abc"}, 0, 1, 0, 1},
    };
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.lines);
        PlaceCursor(c.line, c.column);
        MatchBracket();
        EXPECT_EQ(CurrentLineIndex(), c.lineAfter);
        EXPECT_EQ(CursorBytePosition(), c.columnAfter);
        // The checks above do not abort the loop, so a failed row still closes its session before
        // the next Open.
        CloseAndShutDown();
    }
}

TEST_F(BracketMatchTest, ThePartnerPagesAwayIsShownAndEscStopsTheScan)
{
    Lines lines(400, "  x;");
    lines.front() = "{";
    lines.back() = "}";
    Open(lines);
    PlaceCursor(0, 0);
    MatchBracket();
    EXPECT_EQ(CurrentLineIndex(), 399);
    EXPECT_EQ(CursorBytePosition(), 0);
    EXPECT_GE(g_editor.view.topLine + g_editor.view.visibleRows, 399) << "the view followed";
    EXPECT_EQ(g_editor.view.paintedTopLine, g_editor.view.topLine) << "and shows it";

    PlaceCursor(0, 0);
    // Held down before the scan starts, so no timing is involved. It has to be released
    // afterwards, or later code would still see Esc pressed.
    testhooks::ForceKeyDown(kEscScanCode, 0);
    MatchBracket();
    testhooks::ClearForcedKeys();
    // Where exactly the scan stops is left open; it just must not reach the partner.
    EXPECT_LT(CurrentLineIndex(), 399) << "stopped on the way";
    EXPECT_EQ(CursorBytePosition(), 0);
}

}  // namespace
