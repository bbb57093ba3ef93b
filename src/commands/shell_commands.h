// The commands the registry itself provides: saving and leaving, the
// line-number column, two diagnostic boxes, requests for dialogs and menus,
// the toolbar and menu-bar switches, and the input-method switches.
#pragma once

#include <cstdint>

// The work of the save command: commits the line being typed and, when the
// text is modified, saves it under its name (asking for one when it has
// none).  True when the text is saved or needed no saving; false, with the
// text still modified, when it could not be saved or the user cancelled.
bool SaveCurrentText();

void SaveCommand();              // 101
void SaveAndExitCommand();       // 102: leaves only when the text is safe
void DiscardCommand();           // 103: offers to save a modified text first
void ToggleLineNumbers();        // 133
void ShowLineInfo();             // 157
void ShowMemoryReport();         // 152

// shell_requests.cpp
void OpenKanaKanjiSettings();    // 156
void OpenUndoDialog();           // 162
void OpenFunctionList();         // 215
void OpenPipeShell();            // 216: whatever it inserts is one undo group
void ToggleToolbar();            // 166
void ToggleMenuBar();            // 167
void OpenFileMenu();             // 210
void OpenEditMenu();             // 211
void OpenOptionsMenu();          // 212
void OpenHelpMenu();             // 213
void InlineConversionCommand();  // 154
void KanaKanjiSwitch();          // 155
void Extend1();                  // 200, reserved: does nothing
void Extend2();                  // 201, reserved: does nothing

// The kana-kanji switch and the two settings the kana-kanji settings dialog
// edits.  There is no conversion-mode library to hand the settings to here:
// the switch turns the edit window's input method on and off.
struct KanaKanjiState {
    bool inputMethodOn = false;
    std::uint32_t modeSetting = 44;
    std::uint32_t statusSetting = 5;
};
extern KanaKanjiState g_kanaKanji;

// The state of a fresh start.
void ResetKanaKanjiSettings();
