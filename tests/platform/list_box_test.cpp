// List boxes in a dialog under the offscreen platform: items inserted at an
// index, at the end or sorted by CP932 byte order; texts read back cut at a
// character boundary; selections walked in list order; LN_SELECT sent while
// LM_SELECTITEM runs but queued for a user's click; LN_ENTER for a
// double-click and for Enter, which then presses no default button; focus
// and scrolling told; and disabled controls ignoring the user.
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

// The tests address the controls of one dialog by these ids: a list for each way of selecting, and
// two buttons that show where Enter, the focus and clicks go.
constexpr ULONG kListDialog = 600;
constexpr ULONG kSingle = 10;
constexpr ULONG kExtended = 11;
constexpr ULONG kMultiple = 12;
constexpr ULONG kApply = 20;  // the default button
constexpr ULONG kOther = 21;

constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
// kSingle carries no selection style and so holds one selected item at most. Only kExtended has
// LS_HORZSCROLL, which the scroll width test depends on, and BS_DEFAULT on kApply gives Enter a
// button that it could wrongly press.
constexpr DialogControl kControls[] = {
    {ControlKind::ListBox, kSingle, "", 4, 30, 60, 60, kTab},
    {ControlKind::ListBox, kExtended, "", 68, 30, 60, 60, kTab | LS_EXTENDEDSEL | LS_HORZSCROLL},
    {ControlKind::ListBox, kMultiple, "", 132, 30, 60, 60, kTab | LS_MULTIPLESEL},
    {ControlKind::PushButton, kApply, "Apply", 4, 4, 40, 14, kTab | BS_DEFAULT},
    {ControlKind::PushButton, kOther, "Other", 48, 4, 40, 14, kTab},
};
constexpr DialogTemplate kTemplates[] = {
    {kListDialog, "List", 0, 0, 200, 100, DS_CENTER, kControls, std::size(kControls)},
};

// Narrowing the answer to a signed SHORT makes 0xFFFF read as -1, so answers can be compared
// directly with the negative LIT_ codes as well as with indexes and counts. Messages without
// parameters use the zero defaults.
SHORT Send(HWND dialog, ULONG list, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dialog, list, msg, mp1, mp2)));
}

// The answer is the index at which the item ended up, or a negative LIT_ code. The text pointer
// has to last only for the call, because the message is sent and not posted.
SHORT Insert(HWND dialog, ULONG list, SHORT where, const std::string& text)
{
    return Send(dialog, list, LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text.c_str()));
}

// Items are appended, so in a list that was empty "item i" sits at index i and the tests can use
// the number for both.
void Fill(HWND dialog, ULONG list, int count)
{
    for (int i = 0; i < count; ++i) {
        Insert(dialog, list, LIT_END, "item " + std::to_string(i));
    }
}

// Reads one text with room for that many bytes, terminator included, and checks the terminator on
// every read, so each test that goes through here or through Items() covers it too.
std::string ItemText(HWND dialog, ULONG list, SHORT index, USHORT room = 256)
{
    // The filler makes a missing terminator visible: if 5 bytes are copied into a room of 6,
    // buffer[5] must have turned from '#' into zero. The extra byte keeps the index below valid
    // even if the answer equals the room.
    std::string buffer(room + 1u, '#');
    const SHORT copied =
        Send(dialog, list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), room), MPFROMP(buffer.data()));
    EXPECT_EQ(buffer[static_cast<std::size_t>(copied)], '\0') << "terminated after what was copied";
    return buffer.substr(0, static_cast<std::size_t>(copied));
}

std::vector<std::string> Items(HWND dialog, ULONG list)
{
    std::vector<std::string> items;
    for (SHORT i = 0; i < Send(dialog, list, LM_QUERYITEMCOUNT); ++i) {
        items.push_back(ItemText(dialog, list, i));
    }
    return items;
}

// Walks the selection by asking for the first selected item and then for the next one after each
// answer. With items 1, 3 and 4 selected the answers are 1, 3, 4 and LIT_NONE. A list that
// answered the same item again would keep this loop running forever, so a single selection list
// must answer LIT_NONE after its one item.
std::vector<SHORT> Selected(HWND dialog, ULONG list)
{
    std::vector<SHORT> selected;
    for (SHORT item = Send(dialog, list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)); item != LIT_NONE;
         item = Send(dialog, list, LM_QUERYSELECTION, MPFROMSHORT(item))) {
        selected.push_back(item);
    }
    return selected;
}

// The controls hold CP932 while the literals here are UTF-8. Lengths differ between the two: a
// kana takes three bytes in UTF-8 and two in CP932, and the byte counts in these tests are the
// CP932 ones.
std::string Cp932(const char* utf8) { return cp932::FromUtf8(utf8); }

// A test hands its body to WhileOpen, which runs it with the dialog open and gives back the
// dialog's result. What the dialog procedure hears collects in heard_, so a test empties the queue
// with DispatchPending and clears heard_ before the step it wants to observe.
class ListBoxTest : public DialogRecorderTest {
protected:
    void SetUp() override
    {
        // The base is set up first, and the template has to be registered before a test opens the
        // dialog by its id.
        DialogRecorderTest::SetUp();
        Register(kTemplates);
    }

    // Runs `body` in the open list dialog.
    ULONG WhileOpen(Body body) { return Run(kListDialog, std::move(body)); }

    // The LN_SELECT notifications heard from `list`.
    static std::size_t SelectionsTold(ULONG list)
    {
        std::size_t told = 0;
        for (const Heard& heard : Notifications(LN_SELECT)) {
            // The low half of mp1 is the id of the control and the high half the notification
            // code, so selections in the other lists are not counted.
            told += SHORT1FROMMP(heard.mp1) == list ? 1 : 0;
        }
        return told;
    }
};

TEST_F(ListBoxTest, InsertsAtTheIndexAtTheEndOrSortedByCp932Bytes)
{
    // The answers are the index each insertion reported at that moment; later insertions may move
    // the item, so they need not match its place in the final list.
    struct Case {
        const char* name;
        std::vector<std::pair<SHORT, std::string>> inserts;
        std::vector<SHORT> answers;
        std::vector<std::string> items;
    };
    // Double-byte texts start with bytes above 0x80: after every ASCII text.
    const std::string a = Cp932("あ");
    const std::string i = Cp932("い");
    // In the index case 9 lies past the end, so "w" is appended and reported at 3. In the
    // ascending case い goes to 0, "b" before it at 0, あ between them at 1, "B" (0x42) to the front
    // at 0 and "ab" behind it at 1. Capitals sort before small letters because plain bytes are
    // compared, not dictionary order.
    const Case cases[] = {
        {"end", {{LIT_END, "b"}, {LIT_END, "a"}, {LIT_END, a}}, {0, 1, 2}, {"b", "a", a}},
        {"index", {{0, "x"}, {0, "y"}, {1, "z"}, {9, "w"}}, {0, 0, 1, 3}, {"y", "z", "x", "w"}},
        {"ascending",
         {{LIT_SORTASCENDING, i}, {LIT_SORTASCENDING, "b"}, {LIT_SORTASCENDING, a}, {LIT_SORTASCENDING, "B"},
          {LIT_SORTASCENDING, "ab"}},
         {0, 0, 1, 0, 1},
         {"B", "ab", "b", a, i}},
        {"descending",
         {{LIT_SORTDESCENDING, "b"}, {LIT_SORTDESCENDING, i}, {LIT_SORTDESCENDING, "B"}, {LIT_SORTDESCENDING, a}},
         {0, 0, 2, 1},
         {i, a, "b", "B"}},
    };
    WhileOpen([&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // One open dialog serves all cases, so what the previous case inserted has to go
            // first.
            EXPECT_EQ(Send(dialog, kSingle, LM_DELETEALL), TRUE);
            std::vector<SHORT> answers;
            for (const auto& [where, text] : c.inserts) {
                answers.push_back(Insert(dialog, kSingle, where, text));
            }
            EXPECT_EQ(answers, c.answers);
            EXPECT_EQ(Items(dialog, kSingle), c.items);
        }
    });
}

TEST_F(ListBoxTest, RefusesInsertionsItCannotMake)
{
    WhileOpen([](HWND dialog) {
        // -4 is neither an index nor one of the LIT_ positions. Both this and the insertion
        // without a text must leave the list empty, which the count below confirms.
        EXPECT_EQ(Insert(dialog, kSingle, -4, "x"), LIT_ERROR);
        EXPECT_EQ(Send(dialog, kSingle, LM_INSERTITEM, MPFROMSHORT(LIT_END), 0), LIT_ERROR) << "no text";
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYITEMCOUNT), 0);
        // Indexes are SHORT: the list stops short of wrapping them.
        Fill(dialog, kSingle, 0x7FFF);
        // 0x7FFF items fill the indexes 0 to 0x7FFE. One more would make the count 0x8000, which
        // reads as -32768 in a SHORT, so it is refused with LIT_MEMERROR and the last item stays
        // "item 32766".
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYITEMCOUNT), 0x7FFF);
        EXPECT_EQ(Insert(dialog, kSingle, LIT_END, "one more"), LIT_MEMERROR);
        EXPECT_EQ(ItemText(dialog, kSingle, 0x7FFE), "item 32766");
    });
}

TEST_F(ListBoxTest, TextsComeBackCutAtACharacterBoundary)
{
    const std::string text = Cp932("aあいb");  // a, two double-byte characters, b: 6 bytes
    struct Case {
        USHORT room;  // terminator included
        std::string expected;
    };
    // One byte of the room goes to the terminator. Room 5 leaves 4 bytes: a and あ take 3, and the
    // fourth would be the first half of い, so it is dropped and the result equals that of room 4.
    // Room 3 likewise leaves half of あ and returns only "a", while room 1 holds nothing but the
    // terminator.
    const Case cases[] = {
        {7, text}, {6, Cp932("aあい")}, {5, Cp932("aあ")}, {4, Cp932("aあ")}, {3, "a"}, {2, "a"}, {1, ""},
    };
    WhileOpen([&](HWND dialog) {
        Insert(dialog, kSingle, LIT_END, "first");
        Insert(dialog, kSingle, LIT_END, text);
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1)), 6);
        for (const Case& c : cases) {
            EXPECT_EQ(ItemText(dialog, kSingle, 1, c.room), c.expected) << "room " << c.room;
        }
        EXPECT_EQ(ItemText(dialog, kSingle, 2), "") << "no such item";
        // Reading the text of a missing item looks just like reading an empty one. The length
        // query tells them apart, because it answers LIT_ERROR instead of 0.
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2)), LIT_ERROR);

        const std::string changed = Cp932("変更");
        EXPECT_EQ(Send(dialog, kSingle, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP(changed.c_str())), TRUE);
        EXPECT_EQ(Items(dialog, kSingle), (std::vector<std::string>{changed, text}));

        EXPECT_EQ(Send(dialog, kSingle, LM_DELETEITEM, MPFROMSHORT(0)), 1) << "items left";
        // The answer is the number of items left, not a success flag. It is 1 here as well because
        // the index does not exist and the list keeps its single item.
        EXPECT_EQ(Send(dialog, kSingle, LM_DELETEITEM, MPFROMSHORT(5)), 1) << "nothing to delete";
        EXPECT_EQ(Items(dialog, kSingle), (std::vector<std::string>{text}));
    });
}

TEST_F(ListBoxTest, SelectionsAreWalkedInListOrder)
{
    struct Case {
        ULONG list;
        std::vector<SHORT> afterSelecting;  // items 4, 1, 3 selected in that order
        std::vector<SHORT> afterDeselecting;  // then item 4 deselected
    };
    // The first two lists collect 4, 1 and 3 and report them by index, not in the order they were
    // selected. In kSingle each selection replaces the one before, so only 3 remains, and
    // deselecting item 4 afterwards changes nothing.
    const Case cases[] = {
        {kExtended, {1, 3, 4}, {1, 3}},
        {kMultiple, {1, 3, 4}, {1, 3}},
        {kSingle, {3}, {3}},
    };
    WhileOpen([&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.list);
            Fill(dialog, c.list, 6);
            EXPECT_EQ(Selected(dialog, c.list), std::vector<SHORT>{});
            for (const SHORT item : {4, 1, 3}) {
                EXPECT_EQ(Send(dialog, c.list, LM_SELECTITEM, MPFROMSHORT(item), TRUE), TRUE);
            }
            EXPECT_EQ(Selected(dialog, c.list), c.afterSelecting);
            Send(dialog, c.list, LM_SELECTITEM, MPFROMSHORT(4), FALSE);
            EXPECT_EQ(Selected(dialog, c.list), c.afterDeselecting);
            EXPECT_EQ(Send(dialog, c.list, LM_SELECTITEM, MPFROMSHORT(6), TRUE), FALSE) << "no item 6";
            // LIT_NONE in place of an index clears the whole selection at once, and succeeds
            // whether the list held one item or several.
            EXPECT_EQ(Send(dialog, c.list, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), FALSE), TRUE);
            EXPECT_EQ(Selected(dialog, c.list), std::vector<SHORT>{});
        }
    });
}

TEST_F(ListBoxTest, SelectionByTheProgramIsToldBeforeTheCallReturns)
{
    WhileOpen([this](HWND dialog) {
        Fill(dialog, kExtended, 5);
        // Opening the dialog and filling the list may leave messages waiting. They are run and
        // forgotten here, so that the counts below belong to the selections alone.
        DispatchPending();
        heard_.clear();
        Send(dialog, kExtended, LM_SELECTITEM, MPFROMSHORT(2), TRUE);
        // There is deliberately no DispatchPending between the selection and this look: a
        // notification that was only queued would be missing.
        const std::vector<Heard> told = Notifications(LN_SELECT);
        ASSERT_EQ(told.size(), 1u) << "heard by the procedure during LM_SELECTITEM";
        EXPECT_EQ(told.front().mp1, MPFROM2SHORT(kExtended, LN_SELECT));
        EXPECT_EQ(told.front().mp2, WinWindowFromID(dialog, kExtended));

        Send(dialog, kExtended, LM_SELECTITEM, MPFROMSHORT(2), TRUE);
        // heard_ is not cleared from here on, so the counts add up: 1 after the first selection,
        // still 1 after repeating it and 2 once the selection is cleared.
        EXPECT_EQ(SelectionsTold(kExtended), 1u) << "selecting the selected item changes nothing";
        Send(dialog, kExtended, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), FALSE);
        EXPECT_EQ(SelectionsTold(kExtended), 2u);

        // Inserting and deleting items tell nothing, now or later.
        Insert(dialog, kExtended, 0, "new");
        Send(dialog, kExtended, LM_DELETEITEM, MPFROMSHORT(0));
        // Running the queue rules out a notification that was merely posted by the insertion or
        // the deletion.
        DispatchPending();
        EXPECT_EQ(SelectionsTold(kExtended), 2u);
    });
}

TEST_F(ListBoxTest, ClicksSelectAsTheSelectionStyleSaysAndAreToldThroughTheQueue)
{
    using testhooks::ClickModifier;
    struct Click {
        int item;
        ClickModifier modifier;
    };
    struct Case {
        ULONG list;
        std::vector<Click> clicks;
        std::vector<SHORT> selected;
    };
    // In kSingle Ctrl makes no difference. In kExtended a plain click replaces the selection, Ctrl
    // toggles one item and Shift selects everything from the item clicked before, so 1 and then 4
    // gives 1 to 4. In kMultiple each plain click toggles, so 1, 3, 1 leaves only 3.
    const Case cases[] = {
        {kSingle, {{1, ClickModifier::None}, {3, ClickModifier::None}}, {3}},
        {kSingle, {{1, ClickModifier::None}, {3, ClickModifier::Ctrl}}, {3}},
        {kExtended, {{1, ClickModifier::None}, {3, ClickModifier::None}}, {3}},
        {kExtended, {{1, ClickModifier::None}, {3, ClickModifier::Ctrl}}, {1, 3}},
        {kExtended, {{1, ClickModifier::None}, {4, ClickModifier::Shift}}, {1, 2, 3, 4}},
        {kExtended, {{4, ClickModifier::None}, {1, ClickModifier::Ctrl}, {1, ClickModifier::Ctrl}}, {4}},
        {kMultiple, {{1, ClickModifier::None}, {3, ClickModifier::None}}, {1, 3}},
        {kMultiple, {{1, ClickModifier::None}, {3, ClickModifier::None}, {1, ClickModifier::None}}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << ", case " << (&c - cases));
        // The dialog is opened anew for each case, so neither items nor a selection or Shift
        // starting point carry over from the case before.
        WhileOpen([&](HWND dialog) {
            Fill(dialog, c.list, 6);
            DispatchPending();
            heard_.clear();
            for (const Click& click : c.clicks) {
                // Each click is checked in three steps: nothing is heard before the queue runs,
                // exactly one LN_SELECT after it, and then heard_ is cleared so that the next
                // click counts from zero again.
                ASSERT_TRUE(testhooks::ClickListItem(WinWindowFromID(dialog, c.list), click.item, click.modifier));
                EXPECT_EQ(SelectionsTold(c.list), 0u) << "a user's click is told through the queue";
                DispatchPending();
                EXPECT_EQ(SelectionsTold(c.list), 1u);
                heard_.clear();
            }
            EXPECT_EQ(Selected(dialog, c.list), c.selected);
        });
    }
}

TEST_F(ListBoxTest, DoubleClickAndEnterAreTheListsOwn)
{
    enum class Action { DoubleClick, Enter };
    for (const Action action : {Action::DoubleClick, Action::Enter}) {
        SCOPED_TRACE(action == Action::Enter ? "Enter" : "double-click");
        // This is set in the last statement of the body, so it stays false both when the dialog
        // has closed and when an assertion leaves the body early.
        bool stillOpen = false;
        const ULONG result = WhileOpen([&](HWND dialog) {
            const HWND list = WinWindowFromID(dialog, kSingle);
            Fill(dialog, kSingle, 4);
            // Enter acts on the current selection, so item 2 is selected beforehand. Its own
            // LN_SELECT is dispatched and cleared before the action that is being tested.
            Send(dialog, kSingle, LM_SELECTITEM, MPFROMSHORT(2), TRUE);
            DispatchPending();
            heard_.clear();
            ASSERT_TRUE(action == Action::Enter ? testhooks::PressEnterInList(list)
                                                : testhooks::DoubleClickListItem(list, 2));
            EXPECT_TRUE(Notifications(LN_ENTER).empty()) << "told through the queue";
            DispatchPending();
            const std::vector<Heard> entered = Notifications(LN_ENTER);
            ASSERT_EQ(entered.size(), 1u);
            EXPECT_EQ(entered.front().mp1, MPFROM2SHORT(kSingle, LN_ENTER));
            EXPECT_EQ(entered.front().mp2, list);
            EXPECT_EQ(Selected(dialog, kSingle), std::vector<SHORT>{2});
            // An Enter passed on to the dialog would press kApply. That would show up here as a
            // WM_COMMAND, and the default procedure would end the dialog with the button's id
            // instead of DID_OK.
            EXPECT_TRUE(Messages(WM_COMMAND).empty()) << "the default button stays unpressed";
            EXPECT_TRUE(Messages(WM_CHAR).empty()) << "the dialog never hears the Enter";
            stillOpen = WinIsWindowVisible(dialog) != FALSE;
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(result, DID_OK) << "ended by the test, not by Enter";
    }
}

TEST_F(ListBoxTest, EscInAFocusedListCancelsTheDialog)
{
    // It starts as true so that a body that stops at its assertion fails the test instead of
    // passing without having looked.
    bool entered = true;
    const ULONG result = WhileOpen([&](HWND dialog) {
        Fill(dialog, kExtended, 3);
        ASSERT_TRUE(testhooks::SendKey(WinWindowFromID(dialog, kExtended), {"Esc", ""}));
        DispatchPending();
        entered = !Notifications(LN_ENTER).empty();
    });
    EXPECT_FALSE(entered);
    EXPECT_EQ(result, DID_CANCEL) << "the list leaves Esc to the dialog";
}

TEST_F(ListBoxTest, FocusComingAndGoingIsToldThroughTheQueue)
{
    WhileOpen([](HWND dialog) {
        const HWND list = WinWindowFromID(dialog, kMultiple);
        // The focus is first put on a button, so that moving it to the list below is a real change
        // wherever the focus was when the dialog opened.
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kOther));
        DispatchPending();
        heard_.clear();
        WinSetFocus(HWND_DESKTOP, list);
        DispatchPending();
        ASSERT_EQ(Notifications(LN_SETFOCUS).size(), 1u);
        EXPECT_EQ(Notifications(LN_SETFOCUS).front().mp1, MPFROM2SHORT(kMultiple, LN_SETFOCUS));
        EXPECT_TRUE(Notifications(LN_KILLFOCUS).empty());
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kOther));
        DispatchPending();
        // heard_ still holds the LN_SETFOCUS from before, which does not matter because each
        // notification is counted by its own code.
        ASSERT_EQ(Notifications(LN_KILLFOCUS).size(), 1u);
        EXPECT_EQ(Notifications(LN_KILLFOCUS).front().mp2, list);
    });
}

TEST_F(ListBoxTest, TopIndexMovesAndTellsTheScroll)
{
    WhileOpen([this](HWND dialog) {
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYTOPINDEX), LIT_NONE) << "an empty list";
        Fill(dialog, kSingle, 40);
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYTOPINDEX), 0);
        DispatchPending();
        heard_.clear();
        // The program's own scrolling is told like the user's, and at once: the check below finds
        // LN_SCROLL without the queue having run.
        EXPECT_EQ(Send(dialog, kSingle, LM_SETTOPINDEX, MPFROMSHORT(10)), TRUE);
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYTOPINDEX), 10);
        ASSERT_EQ(Notifications(LN_SCROLL).size(), 1u) << "told before LM_SETTOPINDEX returns";
        EXPECT_EQ(Notifications(LN_SCROLL).front().mp1, MPFROM2SHORT(kSingle, LN_SCROLL));
        EXPECT_EQ(Send(dialog, kSingle, LM_SETTOPINDEX, MPFROMSHORT(40)), FALSE) << "no item 40";

        // Deleting items near the end pulls the top back; nobody scrolled.
        for (int i = 0; i < 35; ++i) {
            // Deleting 35 of 40 items leaves 5, so the top index 10 no longer exists and falls
            // back to 0. The LN_SCROLL count must stay at the 1 heard from LM_SETTOPINDEX above.
            Send(dialog, kSingle, LM_DELETEITEM, MPFROMSHORT(0));
        }
        DispatchPending();
        EXPECT_EQ(Notifications(LN_SCROLL).size(), 1u);
        EXPECT_EQ(Send(dialog, kSingle, LM_QUERYTOPINDEX), 0);
    });
}

TEST_F(ListBoxTest, DisabledControlsIgnoreTheUser)
{
    ULONG pressed = 0;
    const ULONG result = WhileOpen([&](HWND dialog) {
        const HWND list = WinWindowFromID(dialog, kExtended);
        const HWND button = WinWindowFromID(dialog, kOther);
        Fill(dialog, kExtended, 3);
        for (const HWND control : {list, button}) {
            EXPECT_TRUE(WinIsWindowEnabled(control));
            EXPECT_TRUE(WinEnableWindow(control, FALSE));
            EXPECT_FALSE(WinIsWindowEnabled(control));
            // The test hook is asked as well as the window call, so a change that reached only one
            // of the two views of the control would be noticed.
            EXPECT_FALSE(testhooks::ControlIsEnabled(control));
        }
        DispatchPending();
        heard_.clear();
        // The hooks answer true for a disabled control too, so their result does not show whether
        // the click had an effect. Only the silence and the unchanged selection below show that it
        // was ignored.
        ASSERT_TRUE(testhooks::ClickListItem(list, 1));
        ASSERT_TRUE(testhooks::ClickButton(button));
        DispatchPending();
        // The dialog itself may hear the mouse; neither control tells anything.
        EXPECT_TRUE(Messages(WM_CONTROL).empty());
        EXPECT_TRUE(Messages(WM_COMMAND).empty());
        EXPECT_EQ(Selected(dialog, kExtended), std::vector<SHORT>{});

        // Enabling the button and clicking it again shows that the silence before came from the
        // disabled state and not from a click that never arrived.
        WinEnableWindow(button, TRUE);
        EXPECT_TRUE(testhooks::ControlIsEnabled(button));
        ASSERT_TRUE(testhooks::ClickButton(button));
        DispatchPending();
        const std::vector<Heard> commands = Messages(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        // The id is kept for after the dialog has ended, where it is compared with the dialog's
        // result. The initial 0 is no control's id, so a body that stopped early cannot pass.
        pressed = SHORT1FROMMP(commands.front().mp1);
    });
    EXPECT_EQ(pressed, kOther);
    EXPECT_EQ(result, kOther) << "the default procedure ends the dialog with the button's id";
}

TEST_F(ListBoxTest, ALongItemAnywhereCanBeScrolledTo)
{
    WhileOpen([](HWND dialog) {
        const HWND list = WinWindowFromID(dialog, kExtended);
        Fill(dialog, kExtended, 3);
        EXPECT_EQ(testhooks::ListScrollWidth(list), 0) << "short items fit";
        const std::string longItem(300, 'w');
        // The long item goes in the middle, so a width taken only from the first or the last item
        // would miss it.
        Insert(dialog, kExtended, 1, longItem);
        const int wide = testhooks::ListScrollWidth(list);
        EXPECT_GT(wide, 0) << "an item in the middle, wider than the list";
        Insert(dialog, kExtended, LIT_END, "short");
        // Three items, the long one and "short" make five, so index 4 is "short" itself. Adding or
        // deleting it must leave the width that the long item set.
        Send(dialog, kExtended, LM_DELETEITEM, MPFROMSHORT(4));
        EXPECT_EQ(testhooks::ListScrollWidth(list), wide) << "the last item changing keeps the width";
        // The doubled text is a temporary that lives until the end of the full statement, which is
        // long enough because Send returns only after the list has handled the message.
        Send(dialog, kExtended, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP((longItem + longItem).c_str()));
        EXPECT_GT(testhooks::ListScrollWidth(list), wide);
    });
}

}  // namespace
