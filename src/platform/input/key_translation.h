// Key events to WM_CHAR: one table-driven translation for every key the
// layer's windows receive.  The stroke is described with Qt's key numbers
// and modifier bits, but this header stays free of Qt.  Private to the layer.
#pragma once

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace layer {

// What a Qt key event says about one key stroke.
struct KeyStroke {
    int key = 0;             // Qt::Key
    unsigned modifiers = 0;  // Qt::KeyboardModifiers bits
    std::u32string text;     // what the key types, as the window system reports it
    bool release = false;
    bool autoRepeat = false;
    unsigned nativeScanCode = 0;  // the X key code (evdev code + 8), 0 when unknown
};

struct KeyTranslation {
    std::vector<CharMsg> messages;  // to post, in order; empty for keys the editor never sees
    bool refused = false;           // a character CP932 cannot hold: sound the alarm
};

KeyTranslation TranslateKey(const KeyStroke& stroke);

// KC_SHIFT, KC_CTRL and KC_ALT for Qt's modifier bits; mouse messages carry
// them too.
USHORT ModifierFlags(unsigned modifiers);

// The PC scan code of the key, 0 when it has none; the key-state table is
// indexed by it.
UCHAR ScanCodeOf(const KeyStroke& stroke);

}  // namespace layer
