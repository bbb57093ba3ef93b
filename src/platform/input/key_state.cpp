// The key-state table and WinGetPhysKeyState, with the forced answers tests
// use.
#include "platform/input/key_state.h"
#include "platform/windows/lasting.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/input/input_capture.h"
#include "platform/testing/test_hooks_keys.h"

namespace layer {
namespace {

constexpr LONG kScanCodes = 256;

struct KeyState {
    std::array<std::atomic<bool>, kScanCodes> down{};
    std::mutex forcedMutex;
    std::map<UCHAR, int> forcedAfterPolls;  // scan code -> polls still answered from the table
};

KeyState& S() { return layer::Lasting<KeyState>(); }

bool ForcedDown(UCHAR scanCode)
{
    std::lock_guard lock(S().forcedMutex);
    const auto forced = S().forcedAfterPolls.find(scanCode);
    if (forced == S().forcedAfterPolls.end()) {
        return false;
    }
    if (forced->second > 0) {
        --forced->second;
        return false;
    }
    return true;
}

}  // namespace

void NoteKeyStroke(const KeyStroke& stroke)
{
    if (stroke.release && stroke.autoRepeat) {
        return;
    }
    if (const UCHAR scanCode = ScanCodeOf(stroke)) {
        S().down[scanCode] = !stroke.release;
    }
}

void ForgetHeldKeys()
{
    for (std::atomic<bool>& key : S().down) {
        key = false;
    }
}

}  // namespace layer

namespace testhooks {

void ForceKeyDown(UCHAR scanCode, int afterPolls)
{
    std::lock_guard lock(layer::S().forcedMutex);
    layer::S().forcedAfterPolls[scanCode] = afterPolls;
}

void ClearForcedKeys()
{
    std::lock_guard lock(layer::S().forcedMutex);
    layer::S().forcedAfterPolls.clear();
}

}  // namespace testhooks

LONG WinGetPhysKeyState(HWND /*desktop*/, LONG scanCode)
{
    if (scanCode < 0 || scanCode >= layer::kScanCodes) {
        return 0;
    }
    // Key strokes still waiting in Qt would otherwise be seen only after the
    // operation that polls has ended.
    layer::PumpCapturingInput();
    const auto scan = static_cast<UCHAR>(scanCode);
    const bool down = layer::ForcedDown(scan) || layer::S().down[scan];
    return down ? kKeyDownBit : 0;
}
