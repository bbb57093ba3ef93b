// Combination boxes in a dialog under the offscreen platform: the list's
// items as list boxes keep them; a selection, made by the program or the
// user, puts the item's text into the field; typing, Enter and double-clicks
// are told through the queue, the program's own changes before its call
// returns; Enter never presses the dialog's default button; the drop-down
// kind shows its list on demand and takes Esc back from the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_dialogs.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"
#include "dialog_recorder.h"

namespace {

constexpr ULONG kComboDialog = 610;
constexpr ULONG kSimple = 10;
constexpr ULONG kDropDown = 11;
constexpr ULONG kApply = 20;  // the default button

constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
// Apply carries BS_DEFAULT so that an Enter which a box failed to keep for itself would show up as
// a WM_COMMAND in the recorder.
constexpr DialogControl kControls[] = {
    {ControlKind::ComboBox, kSimple, "", 4, 30, 90, 70, kTab | CBS_SIMPLE},
    {ControlKind::ComboBox, kDropDown, "", 100, 86, 90, 12, kTab | CBS_DROPDOWN},
    {ControlKind::PushButton, kApply, "Apply", 4, 4, 40, 14, kTab | BS_DEFAULT},
};
constexpr DialogTemplate kTemplates[] = {
    {kComboDialog, "Combo", 0, 0, 200, 104, DS_CENTER, kControls, std::size(kControls)},
};

// The reply is cut to its low 16 bits and read as signed, so counts, indexes and the LIT_ codes
// can be compared directly with what the list messages answer.
SHORT Send(HWND dialog, ULONG box, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dialog, box, msg, mp1, mp2)));
}

// LIT_END appends each item, so in an empty list an item's index is its place in `items`. The
// tests rely on this when they select or click by number.
void Fill(HWND dialog, ULONG box, const std::vector<std::string>& items)
{
    for (const std::string& item : items) {
        Send(dialog, box, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item.c_str()));
    }
}

// Holds up to 79 bytes and the terminating zero. The buffer starts zeroed, so a query that writes
// nothing reads as an empty string.
std::string Field(HWND dialog, ULONG box)
{
    char text[80] = {};
    WinQueryDlgItemText(dialog, box, sizeof text, text);
    return text;
}

std::string Cp932(const char* utf8) { return cp932::FromUtf8(utf8); }

class ComboBoxTest : public DialogRecorderTest {
protected:
    void SetUp() override
    {
        DialogRecorderTest::SetUp();
        Register(kTemplates);
    }

    ULONG WhileOpen(Body body) { return Run(kComboDialog, std::move(body)); }

    // The notifications with `code` heard from `box`.
    static std::size_t Told(ULONG box, USHORT code)
    {
        // The low half of mp1 is the id of the control that sent the notification. The count
        // covers everything in heard_ since it was last cleared, so later checks in a test see
        // running totals.
        std::size_t told = 0;
        for (const Heard& heard : Notifications(code)) {
            told += SHORT1FROMMP(heard.mp1) == box ? 1 : 0;
        }
        return told;
    }

    static void Quiet()
    {
        // Dispatching comes before clearing: a notification still queued from filling the list
        // would otherwise arrive later and be counted as the result of the step under test.
        DispatchPending();
        heard_.clear();
    }
};

TEST_F(ComboBoxTest, ListMessagesActOnTheListOfEitherKind)
{
    const std::string table = Cp932("表");
    WhileOpen([&](HWND dialog) {
        for (const ULONG box : {kSimple, kDropDown}) {
            SCOPED_TRACE(box);
            // The items are deliberately out of order. Inserting "ab" in ascending order then has
            // to stop at "b", the first item greater than it, giving index 0 and the list "ab",
            // "b", "表", "a".
            Fill(dialog, box, {"b", table, "a"});
            EXPECT_EQ(Send(dialog, box, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP("ab")), 0)
                << "before the first item that sorts after it";
            // -5 is neither an index nor a LIT_ code the list accepts. The count of 4 that
            // follows, three filled items and "ab", shows that the refused insert added nothing.
            EXPECT_EQ(Send(dialog, box, LM_INSERTITEM, MPFROMSHORT(-5), MPFROMP("x")), LIT_ERROR);
            EXPECT_EQ(Send(dialog, box, LM_QUERYITEMCOUNT), 4);
            // Exactly enough for one double-byte character and the terminating zero. The answer of
            // 2 counts the text's bytes without the zero.
            char text[3] = {};
            EXPECT_EQ(Send(dialog, box, LM_QUERYITEMTEXT, MPFROM2SHORT(2, sizeof text), MPFROMP(text)), 2);
            EXPECT_EQ(text, table);
            // A size of 2 leaves one byte for text once the zero is placed, which is only the lead
            // byte of the character at index 2, so nothing is copied and the answer is 0.
            EXPECT_EQ(Send(dialog, box, LM_QUERYITEMTEXT, MPFROM2SHORT(2, 2), MPFROMP(text)), 0)
                << "never half a character";
            EXPECT_EQ(Send(dialog, box, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2)), 2);
            // The answer is the number of items left, here 4 - 1 = 3.
            EXPECT_EQ(Send(dialog, box, LM_DELETEITEM, MPFROMSHORT(0)), 3);
            EXPECT_EQ(Send(dialog, box, LM_DELETEALL), TRUE);
            EXPECT_EQ(Send(dialog, box, LM_QUERYITEMCOUNT), 0);
        }
    });
}

TEST_F(ComboBoxTest, SelectingByTheProgramFillsTheFieldAndTellsAtOnce)
{
    WhileOpen([](HWND dialog) {
        for (const ULONG box : {kSimple, kDropDown}) {
            SCOPED_TRACE(box);
            Fill(dialog, box, {"first", "second", "third"});
            Quiet();
            EXPECT_EQ(Send(dialog, box, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
            EXPECT_EQ(Send(dialog, box, LM_SELECTITEM, MPFROMSHORT(1), TRUE), TRUE);
            EXPECT_EQ(Told(box, CBN_LBSELECT), 1u) << "heard during LM_SELECTITEM";
            EXPECT_EQ(Field(dialog, box), "second");
            EXPECT_EQ(Send(dialog, box, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 1);
            // A query that names an item looks for the next selected one after it. With item 1
            // selected and no second selection possible, there is none.
            EXPECT_EQ(Send(dialog, box, LM_QUERYSELECTION, MPFROMSHORT(1)), LIT_NONE) << "one item at most";

            Send(dialog, box, LM_SELECTITEM, MPFROMSHORT(2), TRUE);
            EXPECT_EQ(Send(dialog, box, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 2) << "the other one went";
            EXPECT_EQ(Field(dialog, box), "third");
            Send(dialog, box, LM_SELECTITEM, MPFROMSHORT(2), TRUE);
            // The selections of items 1 and 2 make two. Selecting item 2 again must not add a
            // third.
            EXPECT_EQ(Told(box, CBN_LBSELECT), 2u) << "the selected item again changes nothing";
            // The list has items 0 to 2, so 7 is refused.
            EXPECT_EQ(Send(dialog, box, LM_SELECTITEM, MPFROMSHORT(7), TRUE), FALSE);
            // LIT_NONE takes the selection away without choosing another item. The field is
            // independent of that and still holds the last text put there.
            Send(dialog, box, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), FALSE);
            EXPECT_EQ(Send(dialog, box, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
            EXPECT_EQ(Field(dialog, box), "third") << "the field keeps its text";

            WinSetDlgItemText(dialog, box, "typed");
            // Counted since Quiet, so a total of 1 also shows that "second" and "third", put into
            // the field by the selections, were not told as CBN_EFCHANGE.
            EXPECT_EQ(Told(box, CBN_EFCHANGE), 1u);
            EXPECT_EQ(Field(dialog, box), "typed");
            DispatchPending();
            // One more than the 2 counted above. Dispatching first would bring in any copy that
            // had been queued as well as sent.
            EXPECT_EQ(Told(box, CBN_LBSELECT), 3u) << "nothing more came through the queue";
        }
    });
}

TEST_F(ComboBoxTest, TypingIsCp932WithinTheLimitAndToldThroughTheQueue)
{
    WhileOpen([](HWND dialog) {
        const HWND box = WinWindowFromID(dialog, kDropDown);
        // The limit counts CP932 bytes, not characters: "a" takes 1, "表" 2 and "\" 1, which makes
        // 4. The "b" would be the fifth byte, so it is dropped and causes no notification.
        Send(dialog, kDropDown, EM_SETTEXTLIMIT, MPFROMSHORT(4));
        Quiet();
        // "表" ends in the byte 0x5C, the same value as the backslash typed after it, so an edit
        // that looked at single bytes could confuse the two.
        for (const char* typed : {"a", "表", "\\", "b"}) {
            ASSERT_TRUE(testhooks::SendKey(box, {"", typed}));
        }
        EXPECT_EQ(Told(kDropDown, CBN_EFCHANGE), 0u) << "the user's typing is queued";
        DispatchPending();
        EXPECT_EQ(Told(kDropDown, CBN_EFCHANGE), 3u) << "the fourth character passed the limit";
        EXPECT_EQ(Field(dialog, kDropDown), Cp932("a表\\"));
        EXPECT_EQ(Send(dialog, kDropDown, EM_QUERYCHANGED), TRUE);
        // Asking clears the changed mark, so the second query answers FALSE although the text is
        // still the typed one.
        EXPECT_EQ(Send(dialog, kDropDown, EM_QUERYCHANGED), FALSE);
    });
}

TEST_F(ComboBoxTest, EnterAndDoubleClickAreTheBoxsOwn)
{
    enum class Action { EnterInField, ClickThenEnter, DoubleClick };
    for (const Action action : {Action::EnterInField, Action::ClickThenEnter, Action::DoubleClick}) {
        SCOPED_TRACE(static_cast<int>(action));
        // Every action gets a newly opened dialog, so neither a selection nor a notification
        // carries over from the one before.
        const ULONG result = WhileOpen([&](HWND dialog) {
            const HWND box = WinWindowFromID(dialog, kSimple);
            Fill(dialog, kSimple, {"one", "two"});
            Quiet();
            switch (action) {
            case Action::EnterInField:
                ASSERT_TRUE(testhooks::SendKey(box, {"Return", ""}));
                break;
            case Action::ClickThenEnter:
                ASSERT_TRUE(testhooks::ClickListItem(box, 1));
                ASSERT_TRUE(testhooks::PressEnterInList(box));
                break;
            case Action::DoubleClick:
                ASSERT_TRUE(testhooks::DoubleClickListItem(box, 1));
                break;
            }
            EXPECT_EQ(Told(kSimple, CBN_ENTER), 0u) << "told through the queue";
            DispatchPending();
            EXPECT_EQ(Told(kSimple, CBN_ENTER), 1u);
            EXPECT_TRUE(Messages(WM_COMMAND).empty()) << "the default button stays unpressed";
            // Enter in the field chooses no item, so only the two actions that touch the list have
            // a text to check.
            if (action != Action::EnterInField) {
                EXPECT_EQ(Field(dialog, kSimple), "two");
            }
        });
        EXPECT_EQ(result, DID_OK) << "ended by the test";
    }
}

TEST_F(ComboBoxTest, TheUsersChoiceFillsTheFieldAndIsQueued)
{
    struct Case {
        ULONG box;
        bool arrows;  // Down twice in the field instead of a click
    };
    for (const Case c : {Case{kSimple, false}, Case{kDropDown, false}, Case{kSimple, true}, Case{kDropDown, true}}) {
        SCOPED_TRACE(testing::Message() << c.box << (c.arrows ? " arrows" : " click"));
        WhileOpen([&](HWND dialog) {
            const HWND box = WinWindowFromID(dialog, c.box);
            Fill(dialog, c.box, {"alpha", "beta", "gamma"});
            Quiet();
            if (c.arrows) {
                // Nothing is selected at first, so the first Down takes "alpha" and the second
                // "beta". Both are told, hence 2 notifications where a click on item 1 gives 1.
                ASSERT_TRUE(testhooks::SendKey(box, {"Down", ""}));
                ASSERT_TRUE(testhooks::SendKey(box, {"Down", ""}));
            } else {
                // The drop-down kind shows its list only on demand, so it must be opened before an
                // item can be clicked.
                if (c.box == kDropDown) {
                    ASSERT_TRUE(testhooks::OpenComboBoxList(box));
                }
                ASSERT_TRUE(testhooks::ClickListItem(box, 1));
            }
            EXPECT_EQ(Told(c.box, CBN_LBSELECT), 0u);
            DispatchPending();
            EXPECT_EQ(Told(c.box, CBN_LBSELECT), c.arrows ? 2u : 1u);
            EXPECT_EQ(Field(dialog, c.box), "beta");
            EXPECT_EQ(Send(dialog, c.box, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 1);
        });
    }
    EXPECT_FALSE(testhooks::OpenComboBoxList(NULLHANDLE));
}

TEST_F(ComboBoxTest, EscClosesADroppedListWithoutCancellingTheDialog)
{
    bool stillOpen = false;
    const ULONG result = WhileOpen([&](HWND dialog) {
        const HWND box = WinWindowFromID(dialog, kDropDown);
        Fill(dialog, kDropDown, {"alpha"});
        ASSERT_TRUE(testhooks::OpenComboBoxList(box));
        ASSERT_TRUE(testhooks::SendKey(box, {"Esc", ""}));
        // Dispatching before the visibility check gives a cancel that was only queued the chance
        // to take effect, so that it could not be missed.
        DispatchPending();
        // Read while the body still runs, because the dialog is ended after the body returns
        // whatever Esc did.
        stillOpen = WinIsWindowVisible(dialog) != FALSE;
        EXPECT_TRUE(Messages(WM_COMMAND).empty());
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, DID_OK);
    // The same key with the list closed. DID_CANCEL here shows that Esc does reach the dialog, so
    // the DID_OK above comes from the open list having taken it.
    const ULONG cancelled = WhileOpen([](HWND dialog) {
        ASSERT_TRUE(testhooks::SendKey(WinWindowFromID(dialog, kDropDown), {"Esc", ""}));
        DispatchPending();
    });
    EXPECT_EQ(cancelled, DID_CANCEL) << "Esc in the field is the dialog's";
}

}  // namespace
