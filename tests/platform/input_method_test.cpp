// The input method: committed text becomes one WM_CHAR per CP932 character,
// what CP932 cannot hold is refused with an alarm; the preedit reaches the
// frame's input-method area with its CP932 bytes, length and cursor; the
// conversion window stands where the window says, else at its text cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "input_frame_fixture.h"
#include "platform/input_method.h"
#include "platform/keyboard.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_input.h"

namespace {

struct PreeditSeen {
    std::string text;
    ULONG cursorOffset;
    ULONG cursorStyle;
};

class InputMethodTest : public InputFrameTest {
protected:
    // The input-method area as the editor subclasses it while inline
    // conversion is on: it copies what it is given and answers 1.
    static MRESULT PecicProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        const auto* data = static_cast<const PreeditControlData*>(PVOIDFROMMP(mp1));
        if (msg == WM_SETWINDOWPARAMS && data && data->code == kPreeditControlCode) {
            preedits_.push_back({std::string(data->text, data->length), data->cursorOffset,
                                 data->cursorStyle});
            Log().push_back({hwnd, msg, mp1, mp2});
            return 1;
        }
        return previousPecic_(hwnd, msg, mp1, mp2);
    }

    void SetUp() override
    {
        InputFrameTest::SetUp();
        preedits_.clear();
        pecic_ = WinWindowFromID(frame_, FID_DBE_PECIC);
        ASSERT_NE(pecic_, NULLHANDLE);
        ASSERT_TRUE(WinEnableInputMethod(client_, TRUE));
    }

    void InlineConversion() { previousPecic_ = WinSubclassWindow(pecic_, PecicProc); }

    // The WM_CHAR that reached the client, as (flags, character, VK).
    static std::vector<CharMsg> Chars()
    {
        std::vector<CharMsg> chars;
        for (const Received& r : Only({WM_CHAR})) {
            chars.push_back(CharMsgOf(r.mp1, r.mp2));
        }
        return chars;
    }

    static bool SameRect(const RECTL& a, const RECTL& b)
    {
        return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
    }

    HWND pecic_ = NULLHANDLE;
    static inline PFNWP previousPecic_ = nullptr;
    static inline std::vector<PreeditSeen> preedits_;
};

TEST_F(InputMethodTest, CommitBecomesOneCharMessagePerCharacter)
{
    testhooks::InjectCommit(client_, "あa");
    DispatchPending();
    const auto chars = Chars();
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].character, (0xA0 << 8) | 0x82) << "lead byte low";
    EXPECT_EQ(chars[1].character, 'a');
    for (const CharMsg& c : chars) {
        EXPECT_EQ(c.flags, KC_CHAR);
        EXPECT_EQ(c.repeat, 1);
        EXPECT_EQ(c.scanCode, 0);
        EXPECT_EQ(c.virtualKey, 0);
    }
}

TEST_F(InputMethodTest, CharactersOutsideCp932AreRefusedOneByOne)
{
    struct Case {
        const char* text;
        std::vector<USHORT> characters;
        int alarms;
    };
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", {}, 1},                // an emoji
        {"a\xC2\xA5" "b", {'a', 'b'}, 1},           // the yen sign would come back as a backslash
        {"\xEF\xBD\xB1", {0xB1}, 0},                // half-width katakana is one byte
        {"\xE2\x98\x83\xE2\x98\x83", {}, 2},        // two snowmen, two alarms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Log().clear();
        const int before = testhooks::AlarmCount(WA_ERROR);
        testhooks::InjectCommit(client_, c.text);
        DispatchPending();
        std::vector<USHORT> characters;
        for (const CharMsg& m : Chars()) {
            characters.push_back(m.character);
        }
        EXPECT_EQ(characters, c.characters);
        EXPECT_EQ(testhooks::AlarmCount(WA_ERROR) - before, c.alarms);
    }
}

TEST_F(InputMethodTest, PreeditReachesTheInputMethodAreaInCp932)
{
    InlineConversion();
    testhooks::InjectPreedit(client_, "かな", 1);
    DispatchPending();
    testhooks::InjectPreedit(client_, "かなa", -1);
    DispatchPending();
    ASSERT_EQ(preedits_.size(), 2u);
    EXPECT_EQ(preedits_[0].text, "\x82\xA9\x82\xC8");
    EXPECT_EQ(preedits_[0].cursorOffset, 2u) << "the cursor counts bytes";
    EXPECT_EQ(preedits_[0].cursorStyle, CURSOR_FLASH);
    EXPECT_EQ(preedits_[1].text, "\x82\xA9\x82\xC8" "a");
    EXPECT_EQ(preedits_[1].cursorStyle, PREEDIT_CURSOR_HIDDEN);
    EXPECT_TRUE(Chars().empty()) << "nothing is typed before the commit";
}

TEST_F(InputMethodTest, CommitEndsThePreeditBeforeTheCharactersArrive)
{
    InlineConversion();
    testhooks::InjectPreedit(client_, "漢字", 2);
    DispatchPending();
    Log().clear();
    preedits_.clear();
    testhooks::InjectCommit(client_, "漢字");
    DispatchPending();
    ASSERT_EQ(preedits_.size(), 1u);
    EXPECT_TRUE(preedits_[0].text.empty()) << "an ended preedit has length 0";
    const auto order = Only({WM_SETWINDOWPARAMS, WM_CHAR});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].msg, WM_SETWINDOWPARAMS);
    EXPECT_EQ(CharMsgOf(order[1].mp1, order[1].mp2).character, (0xBF << 8) | 0x8A);  // 漢
    EXPECT_EQ(CharMsgOf(order[2].mp1, order[2].mp2).character, (0x9A << 8) | 0x8E);  // 字

    // A commit with no preedit before it tells the area nothing.
    preedits_.clear();
    testhooks::InjectCommit(client_, "a");
    DispatchPending();
    EXPECT_TRUE(preedits_.empty());
}

TEST_F(InputMethodTest, WithoutInlineConversionThePreeditShowsInAPopup)
{
    testhooks::InjectPreedit(client_, "かな", 2);
    DispatchPending();
    EXPECT_EQ(testhooks::PreeditPopupText(frame_), "かな");
    testhooks::InjectPreedit(client_, "", -1);
    DispatchPending();
    EXPECT_EQ(testhooks::PreeditPopupText(frame_), "");
}

TEST_F(InputMethodTest, ConversionStandsWhereTheWindowSaysAndFollowsTheCursor)
{
    // The window draws the preedit itself: no popup to keep clear.
    InlineConversion();
    static RECTL answer{30, 40, 38, 56};
    static bool convertAtCursor = true;
    handler_ = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_QUERYCONVERTPOS && convertAtCursor) {
            *static_cast<RECTL*>(PVOIDFROMMP(mp1)) = answer;
            return 1;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    testhooks::InjectPreedit(client_, "か", 1);
    DispatchPending();
    EXPECT_TRUE(SameRect(testhooks::InputMethodRectangle(client_), answer));

    // The text cursor moves: the window is asked again.
    answer = RECTL{60, 40, 68, 56};
    ASSERT_TRUE(WinCreateCursor(client_, 60, 40, 0, 16, CURSOR_FLASH, nullptr));
    ASSERT_TRUE(WinShowCursor(client_, TRUE));
    DispatchPending();
    EXPECT_TRUE(SameRect(testhooks::InputMethodRectangle(client_), answer));

    // A window that does not say: the conversion stands at its text cursor.
    convertAtCursor = false;
    ASSERT_TRUE(WinCreateCursor(client_, 12, 20, 2, 16, CURSOR_FLASH, nullptr));
    ASSERT_TRUE(WinShowCursor(client_, TRUE));
    DispatchPending();
    EXPECT_TRUE(SameRect(testhooks::InputMethodRectangle(client_), RECTL{12, 20, 14, 36}));
    EXPECT_FALSE(Only({WM_QUERYCONVERTPOS}).empty());
}

// Without inline conversion the popup and the input method's own window
// (which opens at the rectangle the input method is told) never overlap:
// the popup stands just above the conversion position, left edges lined
// up, and the input method is told to keep both clear.
TEST_F(InputMethodTest, ThePopupStandsAboveTheConversionAndIsKeptClearOfTheInputMethod)
{
    static const RECTL answer{30, 100, 38, 116};
    handler_ = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_QUERYCONVERTPOS) {
            *static_cast<RECTL*>(PVOIDFROMMP(mp1)) = answer;
            return 1;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    testhooks::InjectPreedit(client_, "にほんご", 4);
    DispatchPending();
    const testhooks::PreeditPopupView popup = testhooks::PreeditPopupOf(frame_, client_);
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(popup.rect.yBottom, answer.yTop) << "just above the conversion's line";
    EXPECT_EQ(popup.rect.xLeft, answer.xLeft);
    const RECTL told = testhooks::InputMethodRectangle(client_);
    EXPECT_TRUE(SameRect(told, RECTL{answer.xLeft, answer.yBottom, std::max(answer.xRight, popup.rect.xRight),
                                     popup.rect.yTop}))
        << "the input method keeps the popup and the conversion line clear";

    // The preedit ends: the input method is told the conversion alone again.
    testhooks::InjectPreedit(client_, "", -1);
    DispatchPending();
    EXPECT_FALSE(testhooks::PreeditPopupOf(frame_, client_).shown);
    EXPECT_TRUE(SameRect(testhooks::InputMethodRectangle(client_), answer));
}

TEST_F(InputMethodTest, WindowWithoutTheInputMethodTakesNothing)
{
    ASSERT_TRUE(WinEnableInputMethod(client_, FALSE));
    InlineConversion();
    testhooks::InjectPreedit(client_, "か", 1);
    testhooks::InjectCommit(client_, "か");
    DispatchPending();
    EXPECT_TRUE(Chars().empty());
    EXPECT_TRUE(preedits_.empty());
}

}  // namespace
