// Qt key events at the focus window become WM_CHAR with the flags, character,
// virtual key and scan code the editor's key dispatch expects.  The events go
// the whole way: built like the window system's, delivered through the
// top-level window, translated by the layer widget, read from the queue.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "key_fixture.h"
#include "platform/testing/test_hooks.h"

namespace {

constexpr USHORT VK = KC_VIRTUALKEY;
constexpr USHORT CHR = KC_CHAR;

struct KeyCase {
    testhooks::InjectedKey key;
    USHORT flags;
    USHORT character;
    USHORT virtualKey;
    UCHAR scanCode;
};

// Test names must stay readable: control bytes are shown as hex.
std::string Visible(const std::string& text)
{
    std::string shown;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            const char* hex = "0123456789ABCDEF";
            shown += {'\\', 'x', hex[c >> 4], hex[c & 0xF]};
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::ostream& operator<<(std::ostream& out, const KeyCase& c)
{
    return out << '"' << c.key.keys << "\" text \"" << Visible(c.key.text) << '"'
               << (c.key.release ? " release" : "") << (c.key.autoRepeat ? " repeat" : "")
               << " native " << c.key.nativeScanCode;
}

testhooks::InjectedKey Press(const char* keys, const char* text = "") { return {keys, text}; }
testhooks::InjectedKey Release(const char* keys, const char* text = "")
{
    return {keys, text, true};
}

const KeyCase kKeyCases[] = {
    // Keys with a virtual-key code that also type their character.
    {Press("Esc", "\x1b"), VK | CHR, 0x1B, VK_ESC, 0x01},
    {Press("Backspace", "\b"), VK | CHR, 0x08, VK_BACKSPACE, 0x0E},
    {Press("Tab", "\t"), VK | CHR, 0x09, VK_TAB, 0x0F},
    {Press("Shift+Backtab"), VK | CHR | KC_SHIFT, 0x09, VK_TAB, 0x0F},
    {Press("Return", "\r"), VK | CHR, 0x0D, VK_NEWLINE, 0x1C},
    {Press("Num+Enter", "\r"), VK | CHR, 0x0D, VK_ENTER, 0x1C},
    {Press("Space", " "), VK | CHR, 0x20, VK_SPACE, 0x39},
    {Press("Shift+Space", " "), VK | CHR | KC_SHIFT, 0x20, VK_SPACE, 0x39},
    // Virtual keys without a character.
    {Press("PgUp"), VK, 0, VK_PAGEUP, 0x49},
    {Press("PgDown"), VK, 0, VK_PAGEDOWN, 0x51},
    {Press("End"), VK, 0, VK_END, 0x4F},
    {Press("Home"), VK, 0, VK_HOME, 0x47},
    {Press("Num+Home"), VK, 0, VK_HOME, 0x47},
    {Press("Left"), VK, 0, VK_LEFT, 0x4B},
    {Press("Up"), VK, 0, VK_UP, 0x48},
    {Press("Right"), VK, 0, VK_RIGHT, 0x4D},
    {Press("Down"), VK, 0, VK_DOWN, 0x50},
    {Press("Ins"), VK, 0, VK_INSERT, 0x52},
    {Press("Del", "\x7f"), VK, 0, VK_DELETE, 0x53},
    {Press("F1"), VK, 0, VK_F1, 0x3B},
    {Press("F2"), VK, 0, VK_F2, 0x3C},
    {Press("F3"), VK, 0, VK_F3, 0x3D},
    {Press("F4"), VK, 0, VK_F4, 0x3E},
    {Press("F5"), VK, 0, VK_F5, 0x3F},
    {Press("F6"), VK, 0, VK_F6, 0x40},
    {Press("F7"), VK, 0, VK_F7, 0x41},
    {Press("F8"), VK, 0, VK_F8, 0x42},
    {Press("F9"), VK, 0, VK_F9, 0x43},
    {Press("F10"), VK, 0, VK_F10, 0x44},
    {Press("F11"), VK, 0, VK_F11, 0x57},
    {Press("F12"), VK, 0, VK_F12, 0x58},
    {Press("Shift+F3"), VK | KC_SHIFT, 0, VK_F3, 0x3D},
    {Press("Katakana"), VK, 0, VK_KATAKANA, 0x70},
    {Press("Hiragana"), VK, 0, VK_HIRAGANA, 0x70},
    {Press("Hiragana Katakana"), VK, 0, VK_HIRAGANA, 0x70},
    {Press("Henkan"), VK, 0, VK_CONVERT, 0x79},
    {Press("Muhenkan"), VK, 0, VK_NOCONVERT, 0x7B},
    // Modifiers with virtual keys: Ctrl takes the character flag away, so an
    // unbound Ctrl key types nothing; the Enter keys keep their 0x0D.
    {Press("Ctrl+Return", "\r"), VK | KC_CTRL, 0x0D, VK_NEWLINE, 0x1C},
    {Press("Ctrl+Space", " "), VK | KC_CTRL, 0x20, VK_SPACE, 0x39},
    {Press("Ctrl+Home"), VK | KC_CTRL, 0, VK_HOME, 0x47},
    {Press("Alt+Space", " "), VK | CHR | KC_ALT, 0x20, VK_SPACE, 0x39},
    {Press("Ctrl+Shift+Home"), VK | KC_CTRL | KC_SHIFT, 0, VK_HOME, 0x47},
    // Character keys.
    {Press("A", "a"), CHR, 'a', 0, 0x1E},
    {Press("Shift+A", "A"), CHR | KC_SHIFT, 'A', 0, 0x1E},
    {Press("Shift+!", "!"), CHR | KC_SHIFT, '!', 0, 0x02},
    {Press("Num+1", "1"), CHR, '1', 0, 0x4F},
    {Press("Num+*", "*"), CHR, '*', 0, 0x37},
    {Press("Ctrl+A", "\x01"), KC_CTRL, 'a', 0, 0x1E},
    {Press("Ctrl+Shift+A", "\x01"), KC_CTRL | KC_SHIFT, 'A', 0, 0x1E},
    {Press("Ctrl+[", "\x1b"), KC_CTRL, '[', 0, 0x1A},
    {Press("Alt+X", "x"), KC_ALT | CHR, 'x', 0, 0x2D},
    {Press("Alt+Shift+X", "X"), KC_ALT | KC_SHIFT | CHR, 'X', 0, 0x2D},
    {Press("Ctrl+Alt+X", "\x18"), KC_CTRL | KC_ALT, 'x', 0, 0x2D},
    // What the keyboard layout typed wins over the key's name, and the
    // window system's own scan code over the US positions (the Q position,
    // X key code 24, types 'a' on a French keyboard).
    {{"A", "a", false, false, 24}, CHR, 'a', 0, 0x10},
    {Press("", "\xc2\xa5"), CHR, 0x5C, 0, 0},        // the Japanese keyboard's yen key
    {Press("", "\xe3\x81\x82"), CHR, 0xA082, 0, 0},  // あ: lead byte 0x82 low, 0xA0 high
    {Press("", "\xef\xbd\xb1"), CHR, 0xB1, 0, 0},    // half-width katakana ｱ, one byte
    // Releases carry the same key with KC_KEYUP; repeated presses are presses.
    {Release("Esc", "\x1b"), VK | CHR | KC_KEYUP, 0x1B, VK_ESC, 0x01},
    {Release("Return", "\r"), VK | CHR | KC_KEYUP, 0x0D, VK_NEWLINE, 0x1C},
    {Release("A", "a"), CHR | KC_KEYUP, 'a', 0, 0x1E},
    {Release("Ctrl+A", "\x01"), KC_CTRL | KC_KEYUP, 'a', 0, 0x1E},
    {Release("", "\xe3\x81\x82"), CHR | KC_KEYUP, 0xA082, 0, 0},
    {{"Down", "", false, true}, VK, 0, VK_DOWN, 0x50},
};

class KeyTranslationTest : public KeyWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslationTest, ReachesTheFocusWindowAsOneCharMessage)
{
    const KeyCase& expected = GetParam();
    ASSERT_TRUE(testhooks::SendKey(edit_, expected.key));
    const std::vector<CharMsg> chars = TakeChars(edit_);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].flags, expected.flags);
    EXPECT_EQ(chars[0].repeat, 1);
    EXPECT_EQ(chars[0].scanCode, expected.scanCode);
    EXPECT_EQ(chars[0].character, expected.character);
    EXPECT_EQ(chars[0].virtualKey, expected.virtualKey);
    EXPECT_TRUE(TakeChars(top_).empty()) << "only the focus window hears the key";
    EXPECT_EQ(charsDispatched_, 0) << "key handlers only queue";
}

INSTANTIATE_TEST_SUITE_P(EveryKey, KeyTranslationTest, ::testing::ValuesIn(kKeyCases));

TEST_F(KeyWindowTest, ACharacterOutsideCp932IsRefusedWithAnAlarm)
{
    const int alarms = testhooks::AlarmCount(WA_WARNING);
    ASSERT_TRUE(testhooks::SendKey(edit_, Press("", "\xed\x95\x9c")));  // 한
    EXPECT_TRUE(TakeChars(edit_).empty());
    EXPECT_EQ(testhooks::AlarmCount(WA_WARNING), alarms + 1);
    ASSERT_TRUE(testhooks::SendKey(edit_, Release("", "\xed\x95\x9c")));
    EXPECT_TRUE(TakeChars(edit_).empty());
    EXPECT_EQ(testhooks::AlarmCount(WA_WARNING), alarms + 1) << "one alarm per refused stroke";
}

TEST_F(KeyWindowTest, AutoRepeatReleasesPostNothing)
{
    // The window system sends release and press pairs while a key repeats;
    // the key is still held, so only the presses count.
    ASSERT_TRUE(testhooks::SendKey(edit_, {"Down", "", true, true}));
    EXPECT_TRUE(TakeChars(edit_).empty());
}

TEST_F(KeyWindowTest, TypedTextOfSeveralCharactersPostsOneMessageEach)
{
    ASSERT_TRUE(testhooks::SendKey(edit_, Press("", "a\xe3\x81\x82")));
    const std::vector<CharMsg> chars = TakeChars(edit_);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].character, 'a');
    EXPECT_EQ(chars[1].character, 0xA082);
}

}  // namespace
