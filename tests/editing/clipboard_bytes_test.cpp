// Cut, copy and paste inside the editor keep the text's own bytes: NEC and
// IBM duplicates, bytes CP932 has no character for and NUL bytes come back
// as they were; other programs get the text as Unicode.
#include <gtest/gtest.h>

#include <string>

#include "marked_text_fixture.h"

namespace {

using namespace std::string_literals;

// NEC row 13 and NEC-selected IBM characters with their IBM twins, then
// bytes without a character (a lone lead byte last), with a NUL among them.
const std::string kOddLine =
    "\x87\x54\x87\x82\xed\x40\xee\xf9\xfa\x4a\xfa\x5c"
    "x\x80y\xa0z\xfdw\xfe\xff\x82 e\0nd\x82"s;

class ClipboardBytes : public MarkedTextEditor {};

TEST_F(ClipboardBytes, ACutBlockPastedBackIsTheSameBytes)
{
    Open({"line one", "ab\0cd tail of line two"s, "line three", "line four"});
    Stroke("Shift+Down");
    Stroke("Shift+Down");
    Stroke("Shift+Down");
    Stroke("Shift+Del");
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"line four"}));
    Stroke("Shift+Ins");
    EXPECT_EQ(SavedBytes(), "line one\r\nab\0cd tail of line two\r\nline three\r\nline four\r\n\x1A"s);
}

TEST_F(ClipboardBytes, ACopiedLineIsPastedByteForByte)
{
    Open({kOddLine, "end"});
    Stroke("Shift+Down");
    Stroke("Ctrl+Ins");
    Stroke("Ctrl+End");
    Stroke("Shift+Ins");
    EXPECT_EQ(SavedBytes(), kOddLine + "\r\nend\r\n" + kOddLine + "\r\n\x1A");
}

// Another program sees the characters, up to the NUL that ends text there;
// bytes without a character show as the middle dot.
TEST_F(ClipboardBytes, AnotherProgramGetsTheTextAsUnicode)
{
    Open({kOddLine});
    Stroke("Shift+End");
    Stroke("Ctrl+Ins");
    EXPECT_EQ(testhooks::PasteIntoTextField(), "Ⅰ№纊￢Ⅰ纊x・・z・・・e");
}

}  // namespace
