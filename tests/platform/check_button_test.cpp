// Check boxes and radio buttons from templates: what a click checks for
// each kind, automatic radio buttons unchecking the rest of their group
// (WS_GROUP to the next WS_GROUP), BM_SETCHECK answering the state before,
// and BN_CLICKED told before BM_CLICK returns.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"
#include "window_system_fixture.h"

namespace {

constexpr ULONG kDialog = 520;
constexpr ULONG kAutoCheck = 10;
constexpr ULONG kCheck = 11;
constexpr ULONG kRadioA = 20;  // A, B, C: one automatic group
constexpr ULONG kRadioB = 21;
constexpr ULONG kRadioC = 22;
constexpr ULONG kLoneX = 30;   // X and Y: a group each
constexpr ULONG kLoneY = 31;
constexpr ULONG kPlainRadio = 40;  // checked by its owner only

// Of the radio buttons A, B and C only A has this style. B and C lack WS_TABSTOP, so Tab stops
// once in the group and the arrow keys do the rest.
constexpr ULONG kShown = WS_VISIBLE | WS_TABSTOP;
// The order of the rows matters, since a group runs from one WS_GROUP to the next. A starts a
// group that takes in B and C and ends at X; X, Y and P are each closed off by the WS_GROUP of the
// row after them. The group box is only a frame and starts no group.
constexpr DialogControl kControls[] = {
    {ControlKind::PushButton, kAutoCheck, "自動", 4, 80, 60, 10, kShown | BS_AUTOCHECKBOX},
    {ControlKind::PushButton, kCheck, "手動", 4, 70, 60, 10, kShown | BS_CHECKBOX},
    {ControlKind::GroupBox, DID_NONE, "組", 2, 30, 120, 38, WS_VISIBLE},
    {ControlKind::PushButton, kRadioA, "A", 4, 50, 30, 10, kShown | WS_GROUP | BS_AUTORADIOBUTTON},
    {ControlKind::PushButton, kRadioB, "B", 40, 50, 30, 10, WS_VISIBLE | BS_AUTORADIOBUTTON},
    {ControlKind::PushButton, kRadioC, "C", 76, 50, 30, 10, WS_VISIBLE | BS_AUTORADIOBUTTON},
    {ControlKind::PushButton, kLoneX, "X", 4, 36, 30, 10, kShown | WS_GROUP | BS_AUTORADIOBUTTON},
    {ControlKind::PushButton, kLoneY, "Y", 40, 36, 30, 10, kShown | WS_GROUP | BS_AUTORADIOBUTTON},
    {ControlKind::PushButton, kPlainRadio, "P", 4, 14, 30, 10, kShown | WS_GROUP | BS_RADIOBUTTON},
    {ControlKind::PushButton, DID_OK, "OK", 4, 2, 30, 10, kShown | WS_GROUP | BS_DEFAULT},
};
constexpr DialogTemplate kTemplates[] = {
    {kDialog, "ボタン", 0, 0, 130, 92, DS_CENTER, kControls, std::size(kControls)},
};

// Checked() reports in this order, so the `after` lists have to be written in it too. A list
// {kLoneX, kRadioA} would never match.
constexpr ULONG kAll[] = {kAutoCheck, kCheck, kRadioA, kRadioB, kRadioC, kLoneX, kLoneY, kPlainRadio};

// Global because a dialog procedure is a plain function that cannot reach the test object. Each
// SetUp clears it, or clicks from the test before would be counted.
std::vector<USHORT> g_clicked;

// Notes the id from the low half of mp1 when the high half says BN_CLICKED, and leaves the check
// state alone. That is why the buttons left to their owner stay unchecked in these tests.
MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_CLICKED) {
        g_clicked.push_back(SHORT1FROMMP(mp1));
        return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

std::vector<ULONG> Checked(HWND dialog)
{
    std::vector<ULONG> checked;
    for (const ULONG id : kAll) {
        if (WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0) != 0) {
            checked.push_back(id);
        }
    }
    return checked;
}

struct ClickCase {
    const char* name;
    std::vector<ULONG> before;  // checked with BM_SETCHECK first
    ULONG clicked;
    std::vector<ULONG> after;
};

// gtest finds this overload by the type of its argument and prints the name of the case. Without
// it, a failure would show the raw bytes of the struct.
void PrintTo(const ClickCase& row, std::ostream* out) { *out << row.name; }

// In the case of the lone radio, Y and A are checked first and X is clicked. X has a group to
// itself, so nothing is unchecked and the result is A, X, Y.
const ClickCase kCases[] = {
    {"AutomaticCheckBoxToggles", {}, kAutoCheck, {kAutoCheck}},
    {"AutomaticCheckBoxTogglesBack", {kAutoCheck}, kAutoCheck, {}},
    {"PlainCheckBoxLeavesItToTheOwner", {}, kCheck, {}},
    {"RadioChecksItselfAndUnchecksItsGroup", {kRadioA, kLoneX}, kRadioC, {kRadioC, kLoneX}},
    {"CheckedRadioStaysChecked", {kRadioB}, kRadioB, {kRadioB}},
    {"ALoneRadioLeavesTheOtherGroupsAlone", {kLoneY, kRadioA}, kLoneX, {kRadioA, kLoneX, kLoneY}},
    {"PlainRadioLeavesItToTheOwner", {}, kPlainRadio, {}},
};

class CheckButtons : public WindowSystemTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        PlatformRegisterDialogTemplates(kTemplates, std::size(kTemplates));
        g_clicked.clear();
    }
};

TEST_P(CheckButtons, Click)
{
    const ClickCase& row = GetParam();
    // The dialog is loaded but not run: no message loop turns, and the test sends its messages
    // straight to the controls.
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, NULLHANDLE, kDialog, nullptr);
    ASSERT_NE(dialog, NULLHANDLE);
    EXPECT_TRUE(Checked(dialog).empty()) << "nothing is checked at the start";
    for (const ULONG id : row.before) {
        // No case lists a button twice, so the state before must be 0 each time.
        EXPECT_EQ(WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(1), 0), 0u) << "it was unchecked";
    }
    WinSendDlgItemMsg(dialog, row.clicked, BM_CLICK, 0, 0);
    // No message is dispatched between the click and this line, so a notice that was merely posted
    // would be missing. The list must hold exactly one id, so BM_SETCHECK must not have sent any
    // notice.
    EXPECT_EQ(g_clicked, std::vector<USHORT>{static_cast<USHORT>(row.clicked)}) << "told before BM_CLICK returned";
    EXPECT_EQ(Checked(dialog), row.after);
    WinDestroyWindow(dialog);
}

// The names become part of the gtest names, so they must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Buttons, CheckButtons, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

// The arrow keys on a radio button of a group: the focus goes to the next
// (or previous) button, round the group, and an automatic one is checked.
struct ArrowCase {
    const char* name;
    std::vector<std::pair<ULONG, const char*>> presses;  // the focused button, the key
    std::vector<ULONG> after;
};

void PrintTo(const ArrowCase& row, std::ostream* out) { *out << row.name; }

// No button is checked beforehand, and the group is A, B, C. Going down from C therefore wraps to
// A and up from A wraps to C, never on to X, which starts the next group.
const ArrowCase kArrowCases[] = {
    {"DownChecksTheNext", {{kRadioA, "Down"}}, {kRadioB}},
    {"RightGoesOnToTheLast", {{kRadioA, "Right"}, {kRadioB, "Right"}}, {kRadioC}},
    {"DownFromTheLastComesRoundToTheFirst", {{kRadioC, "Down"}}, {kRadioA}},
    {"UpFromTheFirstComesRoundToTheLast", {{kRadioA, "Up"}}, {kRadioC}},
    {"LeftGoesBack", {{kRadioC, "Left"}}, {kRadioB}},
};

class RadioArrows : public WindowSystemTest, public ::testing::WithParamInterface<ArrowCase> {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        PlatformRegisterDialogTemplates(kTemplates, std::size(kTemplates));
        g_clicked.clear();
    }
};

TEST_P(RadioArrows, Press)
{
    const ArrowCase& row = GetParam();
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, NULLHANDLE, kDialog, nullptr);
    ASSERT_NE(dialog, NULLHANDLE);
    for (const auto& [focused, key] : row.presses) {
        // The key goes to the window named in the row. In a case with two presses, the second row
        // has to name the button that the first press moved to: Right on A, then Right on B, ends
        // on C.
        ASSERT_TRUE(testhooks::SendKey(WinWindowFromID(dialog, focused), {key, ""}));
    }
    QMSG qmsg{};
    // Empties the queue before anything is checked, so whatever the key presses have posted is
    // handled first.
    while (WinPeekMsg(NULLHANDLE, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(NULLHANDLE, &qmsg);
    }
    EXPECT_EQ(Checked(dialog), row.after);
    // Must be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(g_clicked.empty()) << "the owner is told of the button the arrow checked";
    // Each `after` list here has a single id, so front() is the button that the last press
    // checked. Only the last notice is compared, since two presses may tell the owner twice.
    EXPECT_EQ(g_clicked.back(), static_cast<USHORT>(row.after.front()));
    WinDestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RadioArrows, ::testing::ValuesIn(kArrowCases),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

}  // namespace
