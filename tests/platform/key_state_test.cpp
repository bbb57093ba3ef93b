// The physical key state long operations poll for Esc: asking pumps the
// input the user already typed into the queue without running any window
// procedure, so that discarding the queued keys removes exactly those.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "key_fixture.h"
#include "platform/input_method.h"

namespace {

// The tests feed key strokes or committed text to edit_ and compare two results: the key state
// WinGetPhysKeyState reports and the WM_CHAR TakeChars finds in the queue. The two are
// independent, since taking a key's message away leaves the key down until its release is pumped.
// Posted keys wait for a poll or a peek to pump them, while committed text waits for WinGetMsg.
// Forced keys change the poll's answer with no key event at all.
const testhooks::InjectedKey kEscPress{"Esc", "\x1b"};
const testhooks::InjectedKey kEscRelease{"Esc", "\x1b", true};

TEST_F(KeyWindowTest, AnEscTypedAheadIsSeenByThePollAndQueuedForDiscarding)
{
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);
    // Waits in Qt until something pumps it, as a key pressed during a long
    // operation does.
    ASSERT_TRUE(testhooks::PostKey(edit_, kEscPress));
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), LONG(kKeyDownBit));
    EXPECT_EQ(charsDispatched_, 0) << "the poll runs no window procedure";

    const std::vector<CharMsg> discarded = TakeChars(edit_);
    ASSERT_EQ(discarded.size(), 1u);
    EXPECT_EQ(discarded[0].virtualKey, VK_ESC);
    EXPECT_EQ(discarded[0].flags & KC_KEYUP, 0);

    ASSERT_TRUE(testhooks::PostKey(edit_, kEscRelease));
    // This poll has to pump the release before it answers, or it would still report the press.
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);
    const std::vector<CharMsg> released = TakeChars(edit_);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_NE(released[0].flags & KC_KEYUP, 0);
}

TEST_F(KeyWindowTest, PeekingForMessagesAlsoCapturesTheKeysTypedAhead)
{
    ASSERT_TRUE(testhooks::PostKey(edit_, kEscPress));
    ASSERT_TRUE(testhooks::PostKey(edit_, {"A", "a"}));
    // No poll comes first, so the peek inside TakeChars must itself pump both keys, in typing
    // order.
    const std::vector<CharMsg> chars = TakeChars(edit_);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].virtualKey, VK_ESC);
    EXPECT_EQ(chars[1].character, 'a');
    EXPECT_EQ(charsDispatched_, 0);
    // The same pump kept the table.
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), LONG(kKeyDownBit));
}

// Reads the queue as the main loop does until a WM_CHAR comes; a watchdog
// ends the wait with WM_QUIT should none ever come.
bool WaitForChar(HAB hab, QMSG* qmsg)
{
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate covers a notify that comes before the wait starts, as well as spurious
        // wakeups; false means ten seconds passed with done still unset.
        if (!arrived.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            // WinGetMsg returns FALSE for WM_QUIT, which ends the reading loop.
            WinPostMsg(HWND_DESKTOP, WM_QUIT, 0, 0);
        }
    });
    BOOL got = FALSE;
    do {
        got = WinGetMsg(hab, qmsg, NULLHANDLE, 0, 0);
    } while (got && qmsg->msg != WM_CHAR);
    {
        // Setting done under the mutex keeps the change from falling between the watchdog's check
        // and its sleep, where the notify would be lost.
        std::lock_guard lock(mutex);
        done = true;
    }
    arrived.notify_one();
    // The thread uses this function's locals by reference, and destroying a joinable std::thread
    // terminates the program, so it must finish first.
    watchdog.join();
    return got && qmsg->msg == WM_CHAR;
}

TEST_F(KeyWindowTest, InputMethodTextWaitsUntilTheMainLoopReadsTheQueueAgain)
{
    ASSERT_TRUE(WinEnableInputMethod(edit_, TRUE));
    ASSERT_TRUE(testhooks::PostInputMethodCommit(edit_, "\xe3\x81\x82"));  // あ
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);
    EXPECT_TRUE(TakeChars(edit_).empty()) << "held back while the program polls and peeks";
    QMSG qmsg{};
    ASSERT_TRUE(WaitForChar(hab_, &qmsg));
    EXPECT_EQ(qmsg.hwnd, edit_);
    // The CP932 bytes are 0x82 0xA0; with the lead byte low that makes 0x82 + (0xA0 << 8) =
    // 0xA082.
    EXPECT_EQ(CharMsgOf(qmsg.mp1, qmsg.mp2).character, 0xA082);
}

TEST_F(KeyWindowTest, AHeldKeyStaysDownWhileItRepeats)
{
    ASSERT_TRUE(testhooks::SendKey(edit_, kEscPress));
    // A repeat arrives as a release and press pair, both marked as repeats. The release must
    // neither clear the key state nor queue a message, so three events leave two WM_CHAR.
    ASSERT_TRUE(testhooks::SendKey(edit_, {"Esc", "\x1b", true, true}));
    ASSERT_TRUE(testhooks::SendKey(edit_, {"Esc", "\x1b", false, true}));
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), LONG(kKeyDownBit));
    EXPECT_EQ(TakeChars(edit_).size(), 2u) << "the first press and one repeat";
    ASSERT_TRUE(testhooks::SendKey(edit_, kEscRelease));
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);
}

TEST_F(KeyWindowTest, OtherKeysAreTrackedByTheirOwnScanCodes)
{
    ASSERT_TRUE(testhooks::SendKey(edit_, {"A", "a"}));
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, 0x1E), LONG(kKeyDownBit));
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);
    // A scan code beyond one byte is answered as not down.
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, 999), 0);
}

TEST_F(KeyWindowTest, AForcedKeyIsDownFromTheChosenPollOn)
{
    // The 2 is how many polls still answer 0; the third and later ones report the key down.
    testhooks::ForceKeyDown(kEscScanCode, 2);
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), LONG(kKeyDownBit));
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), LONG(kKeyDownBit));
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, 0x1E), 0) << "only the forced key";
    testhooks::ClearForcedKeys();
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), 0);

    // Without a count the very first poll reports the key down.
    testhooks::ForceKeyDown(kEscScanCode);
    EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode), LONG(kKeyDownBit));
}

}  // namespace
