// Dialogs from templates under the offscreen platform: the template's
// controls exist when WM_INITDLG arrives, the modal loop ends with the
// result of WinDismissDlg, Enter, Esc and closing become commands, button
// presses by message notify before the call returns, entry-field limits
// count CP932 bytes, and WM_QUIT inside dialog loops reaches every dialog
// and the outer loop.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_dialogs.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"
#include "window_system_fixture.h"

namespace {

// These ids double as results: a command from a button ends the dialog with the button's id, so
// WinDlgBox answers 20 for kApply. They must stay distinct from DID_OK, DID_CANCEL and the bare
// numbers 5, 7 and 77 with which tests end a dialog themselves.
constexpr ULONG kButtonsDialog = 500;  // a default button, Cancel and Help
constexpr ULONG kPlainDialog = 501;    // an entry field only
constexpr ULONG kLabel = 10;
constexpr ULONG kField = 11;
constexpr ULONG kApply = 20;
constexpr ULONG kHelp = 21;

constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP;
// Tests count on the CP932 length of these texts: the label takes 5 bytes (two double-byte
// characters and a colon) and the field 4, so a limit of 5 leaves the field room for one more
// byte.
constexpr DialogControl kButtonsControls[] = {
    {ControlKind::StaticText, kLabel, "名前:", 4, 40, 40, 8, WS_VISIBLE},
    {ControlKind::EntryField, kField, "初め", 48, 40, 80, 10, WS_VISIBLE | WS_TABSTOP},
    {ControlKind::PushButton, kApply, "~Apply", 4, 4, 40, 14, kButton | BS_DEFAULT},
    {ControlKind::PushButton, DID_CANCEL, "Cancel", 48, 4, 40, 14, kButton},
    {ControlKind::PushButton, kHelp, "Help", 92, 4, 40, 14, kButton | BS_HELP},
};
// With no button at all, Enter and Esc have nothing to press here, and the results DID_OK and
// DID_CANCEL must come from the dialog's own defaults.
constexpr DialogControl kPlainControls[] = {
    {ControlKind::EntryField, kField, "", 4, 4, 80, 10, WS_VISIBLE | WS_TABSTOP},
};
// Neither style contains WS_VISIBLE; the modeless test relies on that for the plain template when
// it expects a loaded dialog to stay hidden.
constexpr DialogTemplate kTemplates[] = {
    {kButtonsDialog, "ボタン", 0, 0, 140, 60, DS_CENTER, kButtonsControls, std::size(kButtonsControls)},
    {kPlainDialog, "Plain", 10, 10, 90, 20, 0, kPlainControls, std::size(kPlainControls)},
};

// One message as the procedure received it. The parameters are copied as plain values, so anything
// they point to may be gone by the time a test reads the record.
struct Seen {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// What the test dialogs heard, and what each does when it opens.
std::vector<Seen> g_seen;
// Both hooks are shared by every dialog using TestDialogProc, nested ones included. Tests store
// lambdas that capture their locals by reference, so a hook may be called only while the test that
// set it is running.
std::function<void(HWND, MPARAM)> g_onInit;
std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> g_onMessage;

// Records first and acts second, so a hook already finds its own message in g_seen, and messages
// sent from inside a hook are appended behind it before the send returns.
MRESULT TestDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    g_seen.push_back({hwnd, msg, mp1, mp2});
    if (msg == WM_INITDLG && g_onInit) {
        g_onInit(hwnd, mp2);
        return FALSE;
    }
    // Messages below WM_USER, such as WM_COMMAND, WM_CLOSE and WM_CHAR, skip this hook and reach
    // the default procedure, which turns them into dialog results.
    if (g_onMessage && msg >= WM_USER) {
        return g_onMessage(hwnd, msg, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Answers copies in order of arrival, so a test can keep the result while later messages make
// g_seen grow or a test clears it.
std::vector<Seen> Heard(ULONG msg)
{
    std::vector<Seen> heard;
    for (const Seen& seen : g_seen) {
        if (seen.msg == msg) {
            heard.push_back(seen);
        }
    }
    return heard;
}

// Reads a control's text as CP932 bytes. `bufferLength` includes the terminator, so 4 leaves room
// for 3 bytes of text. The '#' filling makes a missing terminator show up in the check below.
std::string ItemText(HWND dialog, ULONG id, LONG bufferLength = 256)
{
    std::string buffer(static_cast<std::size_t>(bufferLength), '#');
    const ULONG length = WinQueryDlgItemText(dialog, id, bufferLength, buffer.data());
    EXPECT_EQ(buffer[length], '\0');
    return buffer.substr(0, length);
}

// First parameter of a WM_CHAR: the flags, a repeat count of 1 and a scan code of 0.
MPARAM KeyFlags(USHORT flags) { return MPFROMSH2CH(flags, 1, 0); }

class DialogTest : public WindowSystemTest {
protected:
    // The hooks and the record are globals that outlive a test, so they are reset here; a hook
    // left over would refer to locals of a finished test.
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        PlatformRegisterDialogTemplates(kTemplates, std::size(kTemplates));
        g_seen.clear();
        g_onInit = nullptr;
        g_onMessage = nullptr;
    }

    // Blocks until the dialog is dismissed, so whatever ends it must be arranged in a hook
    // beforehand. The record is not cleared, which lets a nested run add to that of the outer
    // dialog.
    ULONG Run(ULONG id, void* createParams = nullptr, HWND owner = HWND_DESKTOP)
    {
        return WinDlgBox(HWND_DESKTOP, owner, TestDialogProc, NULLHANDLE, id, createParams);
    }
};

TEST_F(DialogTest, InitDlgFindsTheTemplateControlsAndTheCreateParameter)
{
    int createData = 42;
    HWND dialog = NULLHANDLE;
    g_onInit = [&](HWND hwnd, MPARAM createParams) {
        dialog = hwnd;
        EXPECT_EQ(PVOIDFROMMP(createParams), &createData);
        EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kButtonsDialog), hwnd) << "the template id names it";
        for (ULONG id : {kLabel, kField, kApply, ULONG{DID_CANCEL}, kHelp}) {
            EXPECT_NE(WinWindowFromID(hwnd, id), NULLHANDLE) << id;
        }
        EXPECT_EQ(ItemText(hwnd, kLabel), cp932::FromUtf8("名前:"));
        EXPECT_EQ(ItemText(hwnd, kField), cp932::FromUtf8("初め"));
        char title[64] = {};
        WinQueryWindowText(hwnd, sizeof title, title);
        EXPECT_EQ(std::string(title), cp932::FromUtf8("ボタン"));
        // Posted, not sent, so the dialog finishes opening and its loop takes the command. Nothing
        // else in this test ends the dialog.
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    };
    EXPECT_EQ(Run(kButtonsDialog, &createData), DID_CANCEL);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front().msg, WM_INITDLG) << "a dialog procedure hears WM_INITDLG first";
    EXPECT_TRUE(Heard(WM_CREATE).empty());
    EXPECT_FALSE(WinIsWindow(hab_, dialog)) << "WinDlgBox destroys the dialog";
}

TEST_F(DialogTest, DialogThatCannotBeMadeAnswersZero)
{
    EXPECT_EQ(Run(999), 0u);
    EXPECT_TRUE(g_seen.empty());
}

// Each row posts one key and then a fallback command 77. Since the queue keeps order, the first
// WM_COMMAND heard tells what the key did: Enter on the buttons dialog gives 20, while a key
// release gives no command and the dialog ends with 77.
TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscCancels)
{
    struct Case {
        ULONG dialog;
        USHORT flags;
        USHORT virtualKey;
        ULONG command;  // what the key turns into, 0 for nothing
    };
    const Case cases[] = {
        {kButtonsDialog, KC_VIRTUALKEY | KC_CHAR, VK_NEWLINE, kApply},
        {kButtonsDialog, KC_VIRTUALKEY | KC_CHAR, VK_ENTER, kApply},
        {kPlainDialog, KC_VIRTUALKEY | KC_CHAR, VK_NEWLINE, DID_OK},
        {kButtonsDialog, KC_VIRTUALKEY | KC_CHAR, VK_ESC, DID_CANCEL},
        {kPlainDialog, KC_VIRTUALKEY | KC_CHAR, VK_ESC, DID_CANCEL},
        {kButtonsDialog, KC_VIRTUALKEY | KC_CHAR | KC_KEYUP, VK_NEWLINE, 0},
        {kButtonsDialog, KC_VIRTUALKEY, VK_TAB, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.dialog << " key " << c.virtualKey);
        g_seen.clear();
        g_onInit = [&](HWND hwnd, MPARAM) {
            WinPostMsg(hwnd, WM_CHAR, KeyFlags(c.flags), MPFROM2SHORT(c.virtualKey == VK_ESC ? 0x1B : 0x0D,
                                                                      c.virtualKey));
            // Ends a dialog that the key did not end.
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(77), 0);
        };
        EXPECT_EQ(Run(c.dialog), c.command != 0 ? c.command : 77u);
        const std::vector<Seen> commands = Heard(WM_COMMAND);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(SHORT1FROMMP(commands.front().mp1), c.command != 0 ? c.command : 77u);
        // In the other rows the command need not come from a button: the plain dialog has none.
        if (c.command == kApply) {
            EXPECT_EQ(SHORT1FROMMP(commands.front().mp2), CMDSRC_PUSHBUTTON) << "the button was pressed";
        }
    }
}

TEST_F(DialogTest, ClosingADialogCancelsItAndLeavesTheProgramLoopAlone)
{
    g_onInit = [](HWND hwnd, MPARAM) { WinPostMsg(hwnd, WM_CLOSE, 0, 0); };
    EXPECT_EQ(Run(kPlainDialog), DID_CANCEL);
    QMSG qmsg{};
    // The filter runs from WM_QUIT to WM_QUIT, so the peek looks for a quit message alone; finding
    // one would mean that closing a dialog also ends the program.
    EXPECT_FALSE(WinPeekMsg(hab_, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// The checks run inside WM_INITDLG, before the dialog's loop starts, so a notification that was
// merely queued would not be in the record yet.
TEST_F(DialogTest, ButtonPressedByMessageNotifiesBeforeTheCallReturns)
{
    g_onInit = [](HWND hwnd, MPARAM) {
        WinSendDlgItemMsg(hwnd, kHelp, BM_CLICK, 0, 0);
        const std::vector<Seen> help = Heard(WM_HELP);
        ASSERT_EQ(help.size(), 1u) << "a help button sends WM_HELP, at once";
        EXPECT_EQ(SHORT1FROMMP(help.front().mp1), kHelp);
        EXPECT_TRUE(Heard(WM_COMMAND).empty());

        // This command also dismisses the dialog while it is still opening, and its id becomes the
        // result of Run.
        WinSendDlgItemMsg(hwnd, kApply, BM_CLICK, 0, 0);
        EXPECT_EQ(Heard(WM_COMMAND).size(), 1u);
    };
    EXPECT_EQ(Run(kButtonsDialog), kApply) << "the default procedure ends the dialog with the id";
}

TEST_F(DialogTest, DisabledButtonIgnoresItsPress)
{
    g_onInit = [](HWND hwnd, MPARAM) {
        WinEnableWindow(WinWindowFromID(hwnd, kApply), FALSE);
        WinSendDlgItemMsg(hwnd, kApply, BM_CLICK, 0, 0);
        EXPECT_TRUE(Heard(WM_COMMAND).empty());
        // 5 is no control's id, so getting it back shows that this call, not the disabled button,
        // ended the dialog.
        WinDismissDlg(hwnd, 5);
    };
    EXPECT_EQ(Run(kButtonsDialog), 5u);
}

TEST_F(DialogTest, EntryFieldLimitCountsBytesAndKeepsCharactersWhole)
{
    g_onInit = [](HWND hwnd, MPARAM) {
        const std::string aiu = cp932::FromUtf8("あいう");  // 6 bytes
        EXPECT_TRUE(WinSendDlgItemMsg(hwnd, kField, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0));
        // Cleared after the limit is set, so that the one change counted below belongs to the new
        // text.
        g_seen.clear();
        WinSetDlgItemText(hwnd, kField, aiu.c_str());
        EXPECT_EQ(ItemText(hwnd, kField), cp932::FromUtf8("あい")) << "5 bytes hold two characters";
        const std::vector<Seen> changes = Heard(WM_CONTROL);
        ASSERT_EQ(changes.size(), 1u) << "set by the program: told before the call returns";
        EXPECT_EQ(changes.front().mp1, MPFROM2SHORT(kField, EN_CHANGE));
        // Asking also resets the changed flag, which is why the same question answers FALSE right
        // afterwards.
        EXPECT_TRUE(WinSendDlgItemMsg(hwnd, kField, EM_QUERYCHANGED, 0, 0));
        EXPECT_FALSE(WinSendDlgItemMsg(hwnd, kField, EM_QUERYCHANGED, 0, 0));

        EXPECT_EQ(ItemText(hwnd, kField, 4), cp932::FromUtf8("あ")) << "a buffer of 3 bytes and NUL";

        // The limit of 5 still holds here and leaves "abcde"; lowering it to 3 then cuts the text
        // already in the field to "abc".
        WinSetDlgItemText(hwnd, kField, "abcdef");
        WinSendDlgItemMsg(hwnd, kField, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
        EXPECT_EQ(ItemText(hwnd, kField), "abc") << "a lower limit cuts the text";
        WinSetWindowText(WinWindowFromID(hwnd, kField), "wxyz");
        EXPECT_EQ(ItemText(hwnd, kField), "wxy") << "the control's own window text is its field's";

        // The expected FALSE is the state before the change; the query that follows shows the
        // field is read-only by then.
        EXPECT_FALSE(WinSendDlgItemMsg(hwnd, kField, EM_SETREADONLY, MPFROMSHORT(TRUE), 0));
        EXPECT_TRUE(WinSendDlgItemMsg(hwnd, kField, EM_QUERYREADONLY, 0, 0));
        WinDismissDlg(hwnd, DID_OK);
    };
    EXPECT_EQ(Run(kPlainDialog), DID_OK);
}

// Qt's own menu of an entry field speaks the program's language.
TEST_F(DialogTest, AnEntryFieldsOwnContextMenuIsInJapanese)
{
    g_onInit = [](HWND hwnd, MPARAM) {
        std::vector<std::string> names;
        for (const std::string& item : testhooks::EntryFieldContextMenuItems(WinWindowFromID(hwnd, kField))) {
            // An item without a tab makes find answer npos, for which substr keeps the whole text.
            names.push_back(cp932::ToUtf8(item.substr(0, item.find('\t'))));  // the key after a tab
        }
        EXPECT_EQ(names, (std::vector<std::string>{"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                                                   "貼り付け(&P)", "削除", "すべてを選択"}));
        WinDismissDlg(hwnd, DID_OK);
    };
    EXPECT_EQ(Run(kPlainDialog), DID_OK);
}

TEST_F(DialogTest, ControlWindowTextComesBackWithCharactersWhole)
{
    g_onInit = [](HWND hwnd, MPARAM) {
        const HWND label = WinWindowFromID(hwnd, kLabel);
        const std::string text = cp932::FromUtf8("名前:");  // two double-byte characters and a colon
        struct Case {
            LONG bufferLength;  // terminator included
            LONG kept;
        };
        // With a buffer of 4, 3 bytes are left beside the terminator; they hold one double-byte
        // character and half of the next, so 2 are kept. A buffer of 2 has room for half a
        // character and gives an empty string.
        for (const Case c : {Case{6, 5}, Case{5, 4}, Case{4, 2}, Case{3, 2}, Case{2, 0}}) {
            std::string buffer(8, '#');
            const LONG copied = WinQueryWindowText(label, c.bufferLength, buffer.data());
            EXPECT_EQ(copied, c.kept) << "buffer " << c.bufferLength;
            // Compares one byte beyond the text, so the terminator must stand directly behind the
            // last whole character.
            EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(copied) + 1), text.substr(0, c.kept) + '\0')
                << "buffer " << c.bufferLength;
        }
        WinDismissDlg(hwnd, DID_OK);
    };
    EXPECT_EQ(Run(kButtonsDialog), DID_OK);
}

TEST_F(DialogTest, KeysTypedInTheDialogReachItsControlsAndItsProcedure)
{
    g_onInit = [](HWND hwnd, MPARAM) {
        WinSendDlgItemMsg(hwnd, kField, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);  // "初め" is 4 bytes
        // The keys are sent from a posted message, when the dialog is open and its loop is
        // running.
        WinPostMsg(hwnd, WM_USER + 1, 0, 0);
    };
    int alarms = 0;
    g_onMessage = [&](HWND hwnd, ULONG, MPARAM, MPARAM) -> MRESULT {
        const HWND field = WinWindowFromID(hwnd, kField);
        // The alarm count is a running total, so the test compares it with its value before
        // typing. The field goes from 4 bytes to 5 with "x"; "y" and "©" are each refused with one
        // alarm, hence plus 2.
        alarms = testhooks::AlarmCount(WA_WARNING);
        testhooks::SendKey(field, {"", "x"});
        testhooks::SendKey(field, {"", "y"});  // a sixth byte
        testhooks::SendKey(field, {"", "©"});  // no CP932 form
        EXPECT_EQ(ItemText(hwnd, kField), cp932::FromUtf8("初めx"));
        EXPECT_EQ(testhooks::AlarmCount(WA_WARNING), alarms + 2);
        testhooks::SendKey(field, {"F1", ""});
        testhooks::SendKey(field, {"Return", ""});
        return 0;
    };
    EXPECT_EQ(Run(kButtonsDialog), kApply) << "Enter left by the field presses the default button";
    const std::vector<Seen> changes = Heard(WM_CONTROL);
    ASSERT_FALSE(changes.empty()) << "typing is told to the dialog";
    EXPECT_EQ(changes.back().mp1, MPFROM2SHORT(kField, EN_CHANGE));
    const std::vector<Seen> help = Heard(WM_HELP);
    ASSERT_EQ(help.size(), 1u) << "F1 asks for help";
    EXPECT_EQ(SHORT1FROMMP(help.front().mp1), kField) << "for the control with the focus";
    // The characters typed, F1 included, do not arrive as WM_CHAR; Return does, and the dialog
    // turns it into the default button's command.
    EXPECT_EQ(Heard(WM_CHAR).size(), 1u) << "only the Enter the field left alone";
}

// The key goes to the Help button, so the result DID_CANCEL shows that Esc does not act on the
// button it is typed on.
TEST_F(DialogTest, EscTypedOnAButtonCancels)
{
    g_onInit = [](HWND hwnd, MPARAM) { WinPostMsg(hwnd, WM_USER + 1, 0, 0); };
    g_onMessage = [](HWND hwnd, ULONG, MPARAM, MPARAM) -> MRESULT {
        testhooks::SendKey(WinWindowFromID(hwnd, kHelp), {"Esc", ""});
        return 0;
    };
    EXPECT_EQ(Run(kButtonsDialog), DID_CANCEL);
}

// The message is posted before the dismissal, so a loop that ran even once could have delivered
// it. Its absence from the record shows that WinDlgBox went straight to the result.
TEST_F(DialogTest, DismissedWhileOpeningItNeverRunsItsLoop)
{
    g_onInit = [](HWND hwnd, MPARAM) {
        WinPostMsg(hwnd, WM_USER + 1, 0, 0);
        WinDismissDlg(hwnd, 7);
    };
    EXPECT_EQ(Run(kPlainDialog), 7u);
    EXPECT_TRUE(Heard(WM_USER + 1).empty());
}

// The outer dialog's loop handles WM_USER + 1 by running the inner dialog, which posts WM_QUIT
// while opening. The inner loop ends on it with DID_CANCEL, control returns to the outer loop,
// which ends the same way, and the message is still there for the program.
TEST_F(DialogTest, QuitInsideNestedDialogsReachesEachAndTheOuterLoop)
{
    HWND outer = NULLHANDLE;
    HWND inner = NULLHANDLE;
    ULONG innerResult = 0;
    g_onInit = [&](HWND hwnd, MPARAM) {
        // One hook serves both dialogs: the first to open finds `outer` unset, and the second is
        // taken as the inner one.
        if (outer == NULLHANDLE) {
            outer = hwnd;
            WinPostMsg(hwnd, WM_USER + 1, 0, 0);
        } else {
            inner = hwnd;
            WinPostMsg(HWND_DESKTOP, WM_QUIT, 0, 0);
        }
    };
    g_onMessage = [&](HWND, ULONG, MPARAM, MPARAM) -> MRESULT {
        innerResult = Run(kPlainDialog);
        return 0;
    };
    EXPECT_EQ(Run(kButtonsDialog), DID_CANCEL);
    EXPECT_EQ(innerResult, DID_CANCEL);
    std::vector<HWND> quitOrder;
    for (const Seen& seen : Heard(WM_QUIT)) {
        quitOrder.push_back(seen.hwnd);
    }
    EXPECT_EQ(quitOrder, (std::vector<HWND>{inner, outer})) << "the inner dialog ends first";
    QMSG qmsg{};
    EXPECT_TRUE(WinPeekMsg(hab_, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "WM_QUIT waits for the program's loop";
}

TEST_F(DialogTest, ModelessDialogRunsInTheProgramLoop)
{
    ULONG frameFlags = FCF_TITLEBAR;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &frameFlags, nullptr, "owner", 0, NULLHANDLE, 1, nullptr);
    // WinLoadDlg returns with the dialog open and no loop running, so the test fetches and
    // dispatches the posted command itself.
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, frame, TestDialogProc, NULLHANDLE, kPlainDialog, nullptr);
    ASSERT_NE(dialog, NULLHANDLE);
    EXPECT_FALSE(WinIsWindowVisible(dialog)) << "the template is not WS_VISIBLE";
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    WinDispatchMsg(hab_, &qmsg);
    // The dismissal keeps its result until it is asked for here. The window itself also outlives
    // the dismissal and has to be destroyed by the caller.
    EXPECT_EQ(WinProcessDlg(dialog), DID_OK) << "already dismissed: no loop runs";
    EXPECT_TRUE(WinDestroyWindow(dialog));
    EXPECT_FALSE(WinDismissDlg(dialog, 1)) << "gone with its window";
}

}  // namespace
