/*
 * Compares the clock with a per-object due time first, so calls within ten milliseconds of the
 * last look return false without asking for the key.
 */
#include "search/esc_poll.h"

#include "core/key_messages.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/win.h"

namespace {
constexpr std::chrono::milliseconds kPollEvery{10};
}  // namespace

bool EscPoll::Requested()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) {
        return false;
    }
    next_ = now + kPollEvery;
    if ((WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode) & kKeyDownBit) == 0) {
        return false;
    }
    FlushKeyMessages(NULLHANDLE);
    return true;
}
