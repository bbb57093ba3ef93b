// Key strokes to WM_CHAR words, driven by the tables below.
#include "platform/input/key_translation.h"

#include <QtCore/qnamespace.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/cp932.h"

namespace layer {
namespace {

// Keys the editor knows by a virtual-key code.  Those that also type a
// character carry it (Backspace, Tab, Enter, Esc, Space); extra flags are
// what the key itself implies.
struct VirtualKeyRow {
    int key;
    USHORT virtualKey;
    UCHAR scanCode;
    USHORT character;
    USHORT impliedFlags;
};

constexpr VirtualKeyRow kVirtualKeys[] = {
    {Qt::Key_Escape, VK_ESC, 0x01, 0x1B, 0},
    {Qt::Key_Backspace, VK_BACKSPACE, 0x0E, 0x08, 0},
    {Qt::Key_Tab, VK_TAB, 0x0F, 0x09, 0},
    // Qt names Shift+Tab apart; the editor's maps know it as Tab with Shift.
    {Qt::Key_Backtab, VK_TAB, 0x0F, 0x09, KC_SHIFT},
    {Qt::Key_Return, VK_NEWLINE, 0x1C, 0x0D, 0},
    {Qt::Key_Enter, VK_ENTER, 0x1C, 0x0D, 0},  // the numeric pad's Enter
    {Qt::Key_Space, VK_SPACE, 0x39, 0x20, 0},
    {Qt::Key_PageUp, VK_PAGEUP, 0x49, 0, 0},
    {Qt::Key_PageDown, VK_PAGEDOWN, 0x51, 0, 0},
    {Qt::Key_End, VK_END, 0x4F, 0, 0},
    {Qt::Key_Home, VK_HOME, 0x47, 0, 0},
    {Qt::Key_Left, VK_LEFT, 0x4B, 0, 0},
    {Qt::Key_Up, VK_UP, 0x48, 0, 0},
    {Qt::Key_Right, VK_RIGHT, 0x4D, 0, 0},
    {Qt::Key_Down, VK_DOWN, 0x50, 0, 0},
    {Qt::Key_Insert, VK_INSERT, 0x52, 0, 0},
    {Qt::Key_Delete, VK_DELETE, 0x53, 0, 0},
    {Qt::Key_F1, VK_F1, 0x3B, 0, 0},
    {Qt::Key_F2, VK_F2, 0x3C, 0, 0},
    {Qt::Key_F3, VK_F3, 0x3D, 0, 0},
    {Qt::Key_F4, VK_F4, 0x3E, 0, 0},
    {Qt::Key_F5, VK_F5, 0x3F, 0, 0},
    {Qt::Key_F6, VK_F6, 0x40, 0, 0},
    {Qt::Key_F7, VK_F7, 0x41, 0, 0},
    {Qt::Key_F8, VK_F8, 0x42, 0, 0},
    {Qt::Key_F9, VK_F9, 0x43, 0, 0},
    {Qt::Key_F10, VK_F10, 0x44, 0, 0},
    {Qt::Key_F11, VK_F11, 0x57, 0, 0},
    {Qt::Key_F12, VK_F12, 0x58, 0, 0},
    {Qt::Key_Katakana, VK_KATAKANA, 0x70, 0, 0},
    {Qt::Key_Hiragana, VK_HIRAGANA, 0x70, 0, 0},
    // The Japanese keyboard's kana key, unshifted, is the hiragana key.
    {Qt::Key_Hiragana_Katakana, VK_HIRAGANA, 0x70, 0, 0},
    {Qt::Key_Henkan, VK_CONVERT, 0x79, 0, 0},
    {Qt::Key_Muhenkan, VK_NOCONVERT, 0x7B, 0, 0},
};

// Character keys of the numeric pad.
struct KeypadRow {
    int key;
    UCHAR scanCode;
};

constexpr KeypadRow kKeypad[] = {
    {Qt::Key_7, 0x47},      {Qt::Key_8, 0x48},        {Qt::Key_9, 0x49},     {Qt::Key_Minus, 0x4A},
    {Qt::Key_4, 0x4B},      {Qt::Key_5, 0x4C},        {Qt::Key_6, 0x4D},     {Qt::Key_Plus, 0x4E},
    {Qt::Key_1, 0x4F},      {Qt::Key_2, 0x50},        {Qt::Key_3, 0x51},     {Qt::Key_0, 0x52},
    {Qt::Key_Period, 0x53}, {Qt::Key_Asterisk, 0x37}, {Qt::Key_Slash, 0x35},
};

// Character keys of the main block by position on a US keyboard, for when
// the window system gives no scan code of its own.  Each row lists its keys'
// plain and shifted symbols from the row's first scan code on.
struct KeyRow {
    UCHAR firstScanCode;
    const char* plain;
    const char* shifted;
};

constexpr KeyRow kMainBlock[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

// X key codes are evdev codes + 8; evdev numbers the main block and the
// numeric pad as PC scan codes do.
constexpr unsigned kEvdevOffset = 8;
constexpr unsigned kLastPcLikeEvdevCode = 0x58;

const VirtualKeyRow* FindVirtualKey(int key)
{
    const auto* row = std::find_if(std::begin(kVirtualKeys), std::end(kVirtualKeys),
                                   [key](const VirtualKeyRow& r) { return r.key == key; });
    return row == std::end(kVirtualKeys) ? nullptr : row;
}

UCHAR NativeScanCode(unsigned nativeScanCode)
{
    if (nativeScanCode <= kEvdevOffset || nativeScanCode - kEvdevOffset > kLastPcLikeEvdevCode) {
        return 0;
    }
    return static_cast<UCHAR>(nativeScanCode - kEvdevOffset);
}

UCHAR KeypadScanCode(int key)
{
    for (const KeypadRow& row : kKeypad) {
        if (row.key == key) {
            return row.scanCode;
        }
    }
    return 0;
}

UCHAR MainBlockScanCode(int key)
{
    if (key <= 0x20 || key > 0x7E) {
        return 0;
    }
    // Qt numbers letter keys by their capitals, which the shifted rows hold.
    const char symbol = static_cast<char>(key);
    for (const KeyRow& row : kMainBlock) {
        for (std::string_view symbols : {row.plain, row.shifted}) {
            if (const auto at = symbols.find(symbol); at != std::string_view::npos) {
                return static_cast<UCHAR>(row.firstScanCode + at);
            }
        }
    }
    return 0;
}

bool IsPrintable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

bool IsPrintable(const std::u32string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char32_t c) { return IsPrintable(c); });
}

// The character an ASCII key types without Ctrl: letters follow Shift, every
// other key already names its shifted symbol.
std::optional<char32_t> PlainCharacter(int key, bool shift)
{
    if (key >= 'A' && key <= 'Z') {
        return shift ? char32_t(key) : char32_t(key + ('a' - 'A'));
    }
    if (key > 0x20 && key <= 0x7E) {
        return char32_t(key);
    }
    return std::nullopt;
}

// With Ctrl the window system reports a control code ('a' becomes 0x01), but
// the editor's Ctrl map is indexed by the plain character.  Otherwise the
// text is what the keyboard layout typed.
std::u32string TypedCharacters(const KeyStroke& stroke)
{
    const std::optional<char32_t> plain =
        PlainCharacter(stroke.key, stroke.modifiers & Qt::ShiftModifier);
    if (plain && (stroke.modifiers & Qt::ControlModifier)) {
        return std::u32string(1, *plain);
    }
    if (IsPrintable(stroke.text)) {
        return stroke.text;
    }
    return plain ? std::u32string(1, *plain) : std::u32string();
}

USHORT CharacterWord(const std::string& cp932)
{
    const auto lead = static_cast<unsigned char>(cp932[0]);
    const auto trail = cp932.size() > 1 ? static_cast<unsigned char>(cp932[1]) : 0u;
    return static_cast<USHORT>(lead | (trail << 8));
}

}  // namespace

USHORT ModifierFlags(unsigned modifiers)
{
    USHORT flags = 0;
    if (modifiers & Qt::ShiftModifier) {
        flags |= KC_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= KC_CTRL;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= KC_ALT;
    }
    return flags;
}

UCHAR ScanCodeOf(const KeyStroke& stroke)
{
    if (const VirtualKeyRow* row = FindVirtualKey(stroke.key)) {
        return row->scanCode;
    }
    if (const UCHAR native = NativeScanCode(stroke.nativeScanCode)) {
        return native;
    }
    if (stroke.modifiers & Qt::KeypadModifier) {
        return KeypadScanCode(stroke.key);
    }
    return MainBlockScanCode(stroke.key);
}

KeyTranslation TranslateKey(const KeyStroke& stroke)
{
    KeyTranslation result;
    if (stroke.release && stroke.autoRepeat) {
        return result;  // the key is still held: the repeats are presses
    }
    const bool ctrl = stroke.modifiers & Qt::ControlModifier;
    CharMsg message;
    message.flags = ModifierFlags(stroke.modifiers) | (stroke.release ? KC_KEYUP : 0);
    message.scanCode = ScanCodeOf(stroke);

    if (const VirtualKeyRow* row = FindVirtualKey(stroke.key)) {
        message.flags |= KC_VIRTUALKEY | row->impliedFlags;
        if (row->character != 0 && !ctrl) {
            message.flags |= KC_CHAR;
        }
        message.character = row->character;
        message.virtualKey = row->virtualKey;
        result.messages.push_back(message);
        return result;
    }
    if (!ctrl) {
        message.flags |= KC_CHAR;  // without it an unbound Ctrl key types nothing
    }
    for (char32_t c : TypedCharacters(stroke)) {
        std::string cp932;
        if (!cp932::EncodeChar(c, &cp932)) {
            result.refused = result.refused || !stroke.release;
            continue;
        }
        message.character = CharacterWord(cp932);
        result.messages.push_back(message);
    }
    return result;
}

}  // namespace layer
