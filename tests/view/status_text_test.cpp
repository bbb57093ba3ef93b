// The status line and line-number texts, byte for byte.
#include <gtest/gtest.h>

#include "core/editor_flags.h"
#include "view/painting.h"

namespace {

// CP932 of 行, 桁, 挿入, 置換, 更新.
const std::string kLine = "\x8D\x73";
const std::string kColumn = "\x8C\x85";
// The insert and replace words are both two double-byte characters, four bytes, so switching modes
// leaves the later fields in place.
const std::string kInsert = "\x91\x7D\x93\xFC";
const std::string kReplace = "\x92\x75\x8A\xB7";
const std::string kChanged = "\x8D\x58\x90\x56";

TEST(StatusLine, PositionPartWithAndWithoutLineNumbers)
{
    EXPECT_EQ(StatusPositionText(false, 3, 12, 1), " " + kLine + "    3/  12  " + kColumn + "   1");
    EXPECT_EQ(StatusPositionText(true, 3, 12, 1), " " + kColumn + "   1");
    // Four columns is a minimum: 12345 and 99999 print in full, each pushing the text after it one
    // byte right.
    EXPECT_EQ(StatusPositionText(false, 12345, 99999, 256), " " + kLine + " 12345/99999  " + kColumn + " 256");
}

TEST(StatusLine, ModePartKeepsItsWidthWhateverTheFlags)
{
    EditorFlags flags;
    flags.autoIndent = false;
    flags.insertMode = true;
    flags.boxMode = false;
    // A flag that is off leaves blanks, except box mode, which shows Blk instead.
    EXPECT_EQ(StatusModeText(flags, false, "TQE Version  1.16 "),
              "      " + (" " + kInsert) + "     " + "     " + " Blk" + "      " + "TQE Version  1.16 " + "     ");

    flags.autoIndent = true;
    flags.insertMode = false;
    flags.markActive = true;
    flags.boxMode = true;
    flags.macroRecording = true;
    const std::string all = StatusModeText(flags, true, "");
    EXPECT_EQ(all, "Indent " + kReplace + " " + kChanged + " Mark Box Macro     ");
    EditorFlags quiet;
    quiet.autoIndent = false;
    // With an empty third argument both texts come to 6+5+5+5+4+6+5 = 36 bytes.
    EXPECT_EQ(StatusModeText(quiet, false, "").size(), all.size()) << "each word has a blank of its width";
}

TEST(LineNumbers, FourColumnsAndASeparatorUntilTenThousand)
{
    EXPECT_EQ(LineNumberText(1), std::string("   1\x1D"));
    EXPECT_EQ(LineNumberText(9999), std::string("9999\x1D"));
    // Five digits fill all five cells, leaving no room for the separator; a longer number keeps
    // only its leading five.
    EXPECT_EQ(LineNumberText(10000), "10000");
    EXPECT_EQ(LineNumberText(123456), "12345");
}

}  // namespace
