/*
 * Shows the editor's settings in a dialog and writes them back to g_editor.flags on OK. Open fills
 * the controls from the flags; Apply reads them back, and ReadTabCount judges the typed count
 * before any flag changes. A refused count keeps the dialog open, otherwise Apply ends through
 * Close. Cancel calls Close directly and so leaves the flags alone.
 */
#include "tools/settings_dialog.h"

#include <cstdio>
#include <string>

#include "core/editor_state.h"
#include "core/help.h"
#include "core/refusals.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "view/dialog_position.h"
#include "view/painting.h"

namespace {

constexpr USHORT kSettingsHelpPanel = 2510;
constexpr LONG kFieldRoom = 80;  // 79 bytes and the terminator
constexpr int kLargestTabCount = 255;

std::string FieldText(HWND dialog, ULONG id)
{
    char text[kFieldRoom] = {};
    WinQueryDlgItemText(dialog, id, kFieldRoom, text);
    return text;
}

void Check(HWND dialog, ULONG button, bool checked)
{
    WinSendDlgItemMsg(dialog, button, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), 0);
}

bool Checked(HWND dialog, ULONG button) { return WinSendDlgItemMsg(dialog, button, BM_QUERYCHECK, 0, 0) != 0; }

void Open(HWND dialog)
{
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.settings);
    const bool marks = g_editor.flags.showLineEnds;
    // Each message sets one button, so both are sent to keep the pair opposite.
    Check(dialog, kShowLineEndsButtonId, marks);
    Check(dialog, kHideLineEndsButtonId, !marks);
    WinSetDlgItemText(dialog, kIndexFileFieldId, g_editor.flags.keywordIndexName.c_str());
    char count[16];
    std::snprintf(count, sizeof count, "%d", g_editor.flags.tabCount);
    WinSetDlgItemText(dialog, kTabCountFieldId, count);
}

void Close(HWND dialog)
{
    RememberDialogPlace(dialog, g_editor.dialogPlaces.settings);
    WinDismissDlg(dialog, DID_OK);
}

void Apply(HWND dialog)
{
    // A count the tab command could not divide by leaves the dialog open
    // with nothing changed.
    const TabCountEntry tabs = ReadTabCount(FieldText(dialog, kTabCountFieldId));
    if (tabs.kind == TabCountEntry::Refuse) {
        RefuseWithAlarm(WA_WARNING);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kTabCountFieldId));
        return;
    }
    g_editor.flags.showLineEnds = Checked(dialog, kShowLineEndsButtonId);
    RepaintView();
    const std::string index = FieldText(dialog, kIndexFileFieldId);
    // An emptied field keeps the old index name.
    if (!index.empty()) {
        g_editor.flags.keywordIndexName = index;
    }
    if (tabs.kind == TabCountEntry::Take) {
        g_editor.flags.tabCount = tabs.count;
    }
    Close(dialog);
    // RepaintView ran before the tab count was stored, so the frame is invalidated once more,
    // children included.
    WinInvalidateRect(g_editor.windows.frame, nullptr, TRUE);
}

}  // namespace

TabCountEntry ReadTabCount(std::string_view typed)
{
    if (typed.empty()) {
        return {TabCountEntry::Keep, 0};
    }
    std::size_t at = typed.find_first_not_of(" \t");
    // Blanks alone are refused, while a field with nothing in it keeps the count.
    if (at == std::string_view::npos) {
        return {TabCountEntry::Refuse, 0};
    }
    bool negative = false;
    if (typed[at] == '+' || typed[at] == '-') {
        negative = typed[at] == '-';
        ++at;
    }
    long value = 0;
    bool digits = false;
    // Stops once the value passes 255, so a long digit string cannot overflow: "99999" ends at
    // 999, and no input gets beyond 2559. "12ab" gives 12.
    for (; at < typed.size() && typed[at] >= '0' && typed[at] <= '9' && value <= kLargestTabCount; ++at) {
        value = value * 10 + (typed[at] - '0');
        digits = true;
    }
    // The sign is not folded into the value: "-5" arrives as 5 and needs the negative test. A lone
    // "+" fails for want of digits.
    if (!digits || negative || value < 1 || value > kLargestTabCount) {
        return {TabCountEntry::Refuse, 0};
    }
    return {TabCountEntry::Take, static_cast<int>(value)};
}

MRESULT SettingsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog);
        return 0;
    // WinDefDlgProc would dismiss the dialog on a WM_COMMAND, even after Apply refused the count.
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            Apply(dialog);
        } else if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            Close(dialog);
        }
        return 0;
    case WM_CONTROL:
        return 0;
    case WM_HELP:
        ShowHelpPanel(kSettingsHelpPanel);
        return 0;
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}
