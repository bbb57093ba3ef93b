// The layer's side of dialogs: registered templates in their run-time form,
// the running state of each dialog, the modal loop they share with the file
// dialog, and the class names of the control windows.  Private to the layer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"

namespace layer {

inline constexpr char kDialogClass[] = "#dialog";
inline constexpr char kStaticClass[] = "#static";
inline constexpr char kButtonClass[] = "#button";
inline constexpr char kEntryFieldClass[] = "#entryfield";
inline constexpr char kListBoxClass[] = "#listbox";
inline constexpr char kComboBoxClass[] = "#combobox";

// A template with its texts converted to CP932.
struct LoadedControl {
    ControlKind kind;
    ULONG id;
    std::string text;
    LONG x, y, cx, cy;
    ULONG style;
};

struct LoadedDialog {
    ULONG id;
    std::string title;
    LONG x, y, cx, cy;
    ULONG style;
    std::vector<LoadedControl> controls;
};

const LoadedDialog* FindDialogTemplate(ULONG id);

struct DialogState {
    bool dismissed = false;
    ULONG result = 0;
    HWND initialFocus = NULLHANDLE;  // shown with the focus there, unless WM_INITDLG took it
};

DialogState* FindDialogState(HWND dialog);

// Dispatches the window thread's messages until `ended` answers true.  A
// WM_QUIT taken meanwhile ends the loop and is handed back (not re-posted),
// so that the caller can tell its dialog first.
std::optional<QMSG> RunModalLoop(const std::function<bool()>& ended);

// The longest prefix of `text` that fits `room` bytes without splitting a
// double-byte character.
std::string_view CutToCharacters(std::string_view text, std::size_t room);

// The help manager's answer to WM_HELP reaching a dialog's default
// procedure: the panel for `item` in the dialog's help subtable, else the
// dialog's extended panel.  False when there is no help for it.
bool ShowDialogHelp(HWND dialog, ULONG item);

}  // namespace layer
