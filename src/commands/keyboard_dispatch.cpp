#include "commands/keyboard_dispatch.h"

#include "core/editor_state.h"
#include "core/help.h"
#include "commands/command_registry.h"
#include "commands/key_maps.h"
#include "commands/key_macro.h"
#include "commands/shift_marking.h"
#include "editing/character_input.h"
#include "editing/line_breaking.h"
#include "platform/keyboard.h"
#include "store/document_title.h"
#include "store/line_buffer.h"
#include "view/view_geometry.h"

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr int kLastBytePosition = 255;

std::uint8_t LowByte(USHORT word) { return static_cast<std::uint8_t>(word & 0xFF); }

bool TextIsClean()
{
    const LineBuffer* buffer = g_editor.text.buffer;
    return !g_editor.text.documentModified && (buffer == nullptr || buffer->dirty == 0);
}

CommandId CtrlCommand(const CharMsg& key)
{
    if (key.flags & KC_VIRTUALKEY) {
        return LookupKey(g_keyMaps.ctrlVirtualKeys, LowByte(key.virtualKey));
    }
    return LookupKey(g_keyMaps.ctrlCharacters, LowByte(key.character));
}

// The character comes first: Alt+Space is looked for among the characters,
// where it never is, and never among the virtual keys.
CommandId AltCommand(const CharMsg& key)
{
    if (key.character >= 0x20 && key.character <= 0x7F) {
        return LookupKey(g_keyMaps.altCharacters, LowByte(key.character));
    }
    if (key.flags & KC_VIRTUALKEY) {
        return LookupKey(g_keyMaps.altVirtualKeys, LowByte(key.virtualKey));
    }
    return cmd::kNone;
}

// The cursor's x from the measured line; the position stays within the
// line buffer's 256 bytes.
void TakeCursorX()
{
    ViewState& view = g_editor.view;
    if (CursorBytePosition() > kLastBytePosition) {
        view.cursorColumn = kLastBytePosition - view.leftColumn;
    }
    if (g_editor.charPositions != nullptr) {
        view.cursorX = static_cast<std::int16_t>(g_editor.charPositions[CursorBytePosition()].x);
    }
}

// A key no command took: every Enter key starts a new line, whatever the
// maps say; any other character is typed, its code unfiltered, except an
// unbound Esc: it is pressed to leave a dialog or menu, and an ESC byte it
// typed would land unseen in the file.
void CharacterStep(const CharMsg& key)
{
    if ((key.flags & KC_VIRTUALKEY) && LowByte(key.character) == kCarriageReturn) {
        NewLine();
        return;
    }
    const bool escKey = (key.flags & KC_VIRTUALKEY) && key.virtualKey == VK_ESC;
    if ((key.flags & KC_CHAR) && !escKey) {
        InsertCharacter(key.character);
    }
    TakeCursorX();
}

}  // namespace

void KeyDispatch(MPARAM flagsWord, MPARAM characterWord)
{
    const bool wasClean = TextIsClean();
    CharMsg key = CharMsgOf(flagsWord, characterWord);
    if (key.flags & KC_KEYUP) {
        return;
    }
    RemoveTextCursor();
    if (g_editor.flags.macroRecording) {
        RecordMacroKey(flagsWord, characterWord);
    }
    bool handled = false;
    // With Ctrl and Alt together both commands run and Alt's result counts.
    if (key.flags & KC_CTRL) {
        handled = RunCommand(CtrlCommand(key));
    }
    if (key.flags & KC_ALT) {
        handled = RunCommand(AltCommand(key));
    }
    if (key.flags & KC_SHIFT) {
        ShiftKeyStep(key, handled);
    }
    // Also the fallback of a modified key its own map did not take.
    if (!handled && (key.flags & KC_VIRTUALKEY)) {
        handled = RunCommand(LookupKey(g_keyMaps.virtualKeys, LowByte(key.virtualKey)));
    }
    // An F1 that no map takes brings the frame's extended help.
    if (!handled && (key.flags & KC_VIRTUALKEY) && LowByte(key.virtualKey) == VK_F1) {
        RunHelpCommand(kCmdGeneralHelp);
        handled = true;
    }
    if (handled) {
        PlaceTextCursor();
    } else {
        CharacterStep(key);
    }
    if (wasClean && !TextIsClean()) {
        MarkTitleModified();
    }
    if (!handled) {
        PlaceTextCursor();
    }
}
