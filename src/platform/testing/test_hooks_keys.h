// Keyboard hooks for tests: key events injected through the real delivery
// and translation, input typed ahead while the program is busy, and forced
// answers of the physical key state.
#pragma once

#include <string>

#include "platform/types.h"

namespace testhooks {

// One key event as the window system would deliver it.  `keys` names the key
// and its modifiers as Qt writes them ("Esc", "Ctrl+A", "Shift+Space",
// "Num+Enter" for the numeric pad); when it names no key, the key is taken
// from the first character of `text`, the UTF-8 text the event carries.
struct InjectedKey {
    std::string keys;
    std::string text;
    bool release = false;
    bool autoRepeat = false;
    unsigned nativeScanCode = 0;  // the X key code, 0 for none
};

// Gives `hwnd` the keyboard focus and delivers the event to its top-level
// window now, as the window system does.  False when `hwnd` has no widget.
bool SendKey(HWND hwnd, const InjectedKey& key);

// The same, but the event waits in Qt's queue until Qt is next pumped: keys
// the user typed ahead while the program was busy.
bool PostKey(HWND hwnd, const InjectedKey& key);

// The input method's committed `text` (UTF-8) for `hwnd`'s widget, left
// waiting in Qt's queue like PostKey's events.
bool PostInputMethodCommit(HWND hwnd, const std::string& text);

// WinGetPhysKeyState answers the key of `scanCode` as held down from poll
// number `afterPolls` + 1 on, whatever the keyboard says.
void ForceKeyDown(UCHAR scanCode, int afterPolls = 0);
void ClearForcedKeys();

}  // namespace testhooks
