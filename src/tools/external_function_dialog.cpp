/*
 * Edits the external program record of one toolbar button, and turns a dropped item into values
 * for the same fields. Open copies the record into the controls, the user or a drop changes them,
 * and Accept reads them back into a fresh pool record that replaces the button's old one at the
 * end. The session type governs which groups of controls are shown and usable, so a click, a drop
 * and the opening all pass through TakeSessionType. g_button carries the button from WM_INITDLG to
 * OK.
 */
#include "tools/external_function_dialog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/drag_drop.h"
#include "platform/programs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "store/memory_pool.h"
#include "tools/dropped_name.h"
#include "tools/toolbar_buttons.h"
#include "view/dialog_position.h"

namespace {

constexpr char kCommandProcessorSwitch[] = "/c ";
constexpr char kDefaultDosSettings[] = "IDLE_SECONDS=5\nIDLE_SENSITIVITY=100\n";
constexpr LONG kFieldLimit = 80;
constexpr ULONG kDosSettingsLimit = 1023;
constexpr LONG kPositionLimit = 5;

// Pairs a radio button with its session type. The table is read both ways: to check the button of
// a type, and to find the type of the checked button.
struct TypeButton {
    ULONG id;
    USHORT type;
};
constexpr TypeButton kTypeButtons[] = {
    {kTypeAutomaticId, kSessionChosenBySystem}, {kTypeFullScreenId, kSessionFullScreen},
    {kTypeWindowedId, kSessionWindowed},        {kTypeWindowProgramId, kSessionWindowProgram},
    {kTypeDosFullScreenId, kSessionDosFullScreen}, {kTypeDosWindowId, kSessionDosWindow},
    {kTypeDesktopObjectId, kSessionDesktopObject},
};
// The default-style button is left out of this group, so it stays usable when the group is
// disabled for a desktop object.
constexpr ULONG kStyleGroup[] = {kStyleMaximizedId, kStyleMinimizedId, kPositionEnableId, kInvisibleId,
                                 kNoAutoCloseId, kBackgroundId, kPositionXId, kPositionYId, kSizeXId, kSizeYId};
constexpr ULONG kStartGroup[] = {kExternalDirectoryId, kExternalParametersId};
constexpr ULONG kDosGroup[] = {kExternalDosSettingsId, kExternalDosVId};
constexpr ULONG kPositionFields[] = {kPositionXId, kPositionYId, kSizeXId, kSizeYId};
constexpr char kUnsafeInCommandFiles[] = "\"&|<>^%";

// The suffix must be given in upper case, because only the name's characters are raised before
// comparing: "run.cmd" matches ".CMD". The length test also keeps the start of the comparison from
// falling before the name.
bool EndsWithIgnoringCase(const std::string& name, std::string_view suffix)
{
    if (name.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char upper, char c) { return std::toupper(static_cast<unsigned char>(c)) == upper; });
}

// Takes the session type from the flags the system reports for the file. A file the query fails on
// is left to the system's choice, as is a program marked neither as windowed nor as a window
// program.
USHORT SessionTypeOf(const std::string& name)
{
    ULONG type = 0;
    if (DosQueryAppType(name.c_str(), &type) != 0) {
        return kSessionChosenBySystem;
    }
    if (type & FAPPTYP_DOS) {
        return kSessionDosWindow;
    }
    // The two low bits are compared as one value, not tested singly, because the window-program
    // value contains the bit of the windowed one.
    switch (type & 0x3) {
    case FAPPTYP_WINDOWAPI:
        return kSessionWindowProgram;
    case FAPPTYP_WINDOWCOMPAT:
        return kSessionWindowed;
    default:
        return kSessionChosenBySystem;
    }
}

}  // namespace

// Starts from an empty result, so fields that do not apply stay empty. For "C:/tools/run.cmd" the
// title is "run.cmd", the directory "C:/tools" and the parameters "/c " with the quoted name,
// while the program stays empty; "C:/tools/run.exe" goes into the program instead, with no
// parameters.
bool DescribeDroppedProgram(const std::string& name, bool isObject, DroppedProgram* out)
{
    *out = DroppedProgram{};
    if (isObject) {
        out->sessionType = kSessionDesktopObject;
        out->title = name;
        out->program = name;
        return true;
    }
    const bool commandFile = EndsWithIgnoringCase(name, ".CMD") || EndsWithIgnoringCase(name, ".BAT");
    // The whole name is searched, directory included, since all of it goes into the command line.
    if (commandFile && name.find_first_of(kUnsafeInCommandFiles) != std::string::npos) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return false;
    }
    out->sessionType = SessionTypeOf(name);
    if (commandFile) {
        out->parameters = kCommandProcessorSwitch + PlatformQuoteArgument(name);
    } else {
        out->program = name;
    }
    const std::size_t slash = name.rfind('/');
    out->title = slash == std::string::npos ? name : name.substr(slash + 1);
    // A slash at the very start is kept as the directory: "/run.exe" gives "/", where cutting
    // before the slash would give nothing.
    out->workingDirectory = slash == std::string::npos ? std::string() : name.substr(0, slash == 0 ? 1 : slash);
    return true;
}

namespace {

// The button the dialog runs for.
ToolButton* g_button = nullptr;

HWND Item(HWND dialog, ULONG id) { return WinWindowFromID(dialog, id); }

bool Checked(HWND dialog, ULONG id) { return WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0) != 0; }
void Check(HWND dialog, ULONG id, bool on) { WinSendDlgItemMsg(dialog, id, BM_SETCHECK, on ? 1 : 0, 0); }

// Showing and enabling are separate, so that a group can stand visible but greyed, or be hidden
// without being disabled.
void ShowGroup(HWND dialog, const auto& ids, bool shown, bool enabled)
{
    for (const ULONG id : ids) {
        WinShowWindow(Item(dialog, id), shown ? TRUE : FALSE);
        WinEnableWindow(Item(dialog, id), enabled ? TRUE : FALSE);
    }
}

void SetPositionFieldsEditable(HWND dialog, bool editable)
{
    for (const ULONG id : kPositionFields) {
        WinSendDlgItemMsg(dialog, id, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
    }
}

// What a session type shows and hides.
void TakeSessionType(HWND dialog, USHORT type)
{
    // The directory and parameters are emptied, not just hidden, because Accept reads hidden
    // fields as well. The style group stays in sight but disabled, with the default style checked.
    if (type == kSessionDesktopObject) {
        ShowGroup(dialog, kStyleGroup, true, false);
        ShowGroup(dialog, kStartGroup, false, true);
        ShowGroup(dialog, kDosGroup, false, true);
        Check(dialog, kStyleDefaultId, true);
        WinSetDlgItemText(dialog, kExternalDirectoryId, "");
        WinSetDlgItemText(dialog, kExternalParametersId, "");
        return;
    }
    const bool dos = type == kSessionDosFullScreen || type == kSessionDosWindow;
    ShowGroup(dialog, kStyleGroup, true, true);
    ShowGroup(dialog, kStartGroup, true, true);
    ShowGroup(dialog, kDosGroup, dos, true);
    // Being enabled is not enough for the position fields: they stay read-only until the position
    // box is checked.
    SetPositionFieldsEditable(dialog, Checked(dialog, kPositionEnableId));
}

// Sets each type button on or off, so that no earlier type stays checked. A type missing from the
// table leaves them all off, and CheckedSessionType then reports the system's choice.
void SetSessionType(HWND dialog, USHORT type)
{
    for (const TypeButton& button : kTypeButtons) {
        Check(dialog, button.id, button.type == type);
    }
    TakeSessionType(dialog, type);
}

USHORT CheckedSessionType(HWND dialog)
{
    for (const TypeButton& button : kTypeButtons) {
        if (Checked(dialog, button.id)) {
            return button.type;
        }
    }
    return kSessionChosenBySystem;
}

// Five characters are enough for the largest USHORT, 65535, so the limit does not cut a number
// shown here.
void ShowNumber(HWND dialog, ULONG id, USHORT value)
{
    WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, kPositionLimit, 0);
    WinSetDlgItemText(dialog, id, std::to_string(value).c_str());
}

// Reading stops at the first character that is no digit, and an empty field gives 0. The result is
// narrowed to 16 bits, so 70000 comes back as 4464.
USHORT ReadNumber(HWND dialog, ULONG id)
{
    std::array<char, 16> text{};
    WinQueryDlgItemText(dialog, id, static_cast<LONG>(text.size()), text.data());
    return static_cast<USHORT>(std::strtoul(text.data(), nullptr, 10));
}

void Open(HWND dialog, MPARAM mp2)
{
    g_button = static_cast<ToolButton*>(PVOIDFROMMP(mp2));
    TrimSystemMenu(dialog);
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.externalFunction);
    // A button without a record opens with the defaults of an empty one. The texts in this copy
    // still belong to the button's record and are only read here.
    const ExternalFunction shown = g_button && g_button->external ? *g_button->external : ExternalFunction{};
    const ULONG fields[] = {kExternalTitleId, kExternalProgramId, kExternalDirectoryId, kExternalParametersId};
    const char* texts[] = {shown.title, shown.program, shown.workingDirectory, shown.parameters};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // The limit comes before the text, since an entry field would otherwise cut a longer text
        // at its own default limit.
        WinSendDlgItemMsg(dialog, fields[i], EM_SETTEXTLIMIT, kFieldLimit, 0);
        WinSetDlgItemText(dialog, fields[i], texts[i] ? texts[i] : "");
    }
    WinSendDlgItemMsg(dialog, kExternalDosSettingsId, MLM_SETTEXTLIMIT, kDosSettingsLimit, 0);
    // Missing and empty settings both show the default ones, so a field cleared and accepted shows
    // them again at the next opening.
    const bool ownSettings = shown.dosSettings != nullptr && shown.dosSettings[0] != '\0';
    WinSetDlgItemText(dialog, kExternalDosSettingsId, ownSettings ? shown.dosSettings : kDefaultDosSettings);
    WinSendDlgItemMsg(dialog, kExternalDosSettingsId, MLM_SETFIRSTCHAR, 0, 0);
    Check(dialog, kExternalDosVId, (shown.sessionType & kSessionDosV) != 0);
    // The default style has no bit of its own: it is the absence of both the maximized and the
    // minimized bit.
    Check(dialog, kStyleDefaultId, !(shown.control & (kExternalMaximized | kExternalMinimized)));
    Check(dialog, kStyleMaximizedId, (shown.control & kExternalMaximized) != 0);
    Check(dialog, kStyleMinimizedId, (shown.control & kExternalMinimized) != 0);
    Check(dialog, kInvisibleId, (shown.control & kExternalInvisible) != 0);
    Check(dialog, kNoAutoCloseId, (shown.control & kExternalNoAutoClose) != 0);
    Check(dialog, kBackgroundId, (shown.foregroundBackground & 1) != 0);
    Check(dialog, kPositionEnableId, (shown.control & kExternalUsePosition) != 0);
    ShowNumber(dialog, kPositionXId, shown.x);
    ShowNumber(dialog, kPositionYId, shown.y);
    ShowNumber(dialog, kSizeXId, shown.width);
    ShowNumber(dialog, kSizeYId, shown.height);
    // Must follow the check of the position box, which TakeSessionType reads to decide whether the
    // position fields can be edited. The DOS/V bit is shown by its own box and is taken off here,
    // as it would keep the type from matching a button.
    SetSessionType(dialog, static_cast<USHORT>(shown.sessionType & ~kSessionDosV));
    WinAcceptDrops(dialog, TRUE);
}

// A field's text whole (its limit bounds it), as a pool text, or none.
char* FieldText(HWND dialog, ULONG id, std::size_t limit)
{
    // One byte more than the limit leaves room for the terminator: a limit of 80 gives a buffer of
    // 81. The text is then cut to the length copied.
    std::string text(limit + 1, '\0');
    text.resize(WinQueryDlgItemText(dialog, id, static_cast<LONG>(text.size()), text.data()));
    return text.empty() ? nullptr : PoolText(text.c_str(), text.size());
}

void Accept(HWND dialog)
{
    auto* made = static_cast<ExternalFunction*>(PoolAlloc(sizeof(ExternalFunction)));
    if (made == nullptr || g_button == nullptr) {
        WinDismissDlg(dialog, DID_CANCEL);
        return;
    }
    *made = ExternalFunction{};
    made->title = FieldText(dialog, kExternalTitleId, kFieldLimit);
    made->program = FieldText(dialog, kExternalProgramId, kFieldLimit);
    made->workingDirectory = FieldText(dialog, kExternalDirectoryId, kFieldLimit);
    made->parameters = FieldText(dialog, kExternalParametersId, kFieldLimit);
    made->dosSettings = FieldText(dialog, kExternalDosSettingsId, kDosSettingsLimit);
    made->sessionType = CheckedSessionType(dialog);
    // TakeSessionType hides the DOS/V box without clearing it, so its check counts only together
    // with a DOS type.
    if ((made->sessionType == kSessionDosFullScreen || made->sessionType == kSessionDosWindow) &&
        Checked(dialog, kExternalDosVId)) {
        made->sessionType |= kSessionDosV;
    }
    const std::pair<ULONG, USHORT> flags[] = {{kStyleMaximizedId, kExternalMaximized},
                                              {kStyleMinimizedId, kExternalMinimized},
                                              {kInvisibleId, kExternalInvisible},
                                              {kNoAutoCloseId, kExternalNoAutoClose},
                                              {kPositionEnableId, kExternalUsePosition}};
    // The default style needs no row, because leaving both style bits clear is how the record
    // expresses it.
    for (const auto& [id, flag] : flags) {
        if (Checked(dialog, id)) {
            made->control |= flag;
        }
    }
    made->foregroundBackground = Checked(dialog, kBackgroundId) ? 1 : 0;
    made->x = ReadNumber(dialog, kPositionXId);
    made->y = ReadNumber(dialog, kPositionYId);
    made->width = ReadNumber(dialog, kSizeXId);
    made->height = ReadNumber(dialog, kSizeYId);
    // The old record is released only when the new one is complete, and the button's pointer is
    // replaced right after, so that it does not go on pointing at released memory.
    ReleaseExternalFunction(g_button->external);
    g_button->external = made;
    RememberDialogPlace(dialog, g_editor.dialogPlaces.externalFunction);
    WinDismissDlg(dialog, DID_OK);
}

void TakeDrop(HWND dialog, MPARAM mp1)
{
    auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    // Both answers are read from the drag structure, so they are taken before it is freed; the
    // name is held as a string of its own.
    const std::string name = DroppedFileName(info);
    const bool object = DroppedItemIsObject(info);
    DrgFreeDraginfo(info);
    DroppedProgram dropped;
    // A drag of several items or a refused command file leaves the fields as they were.
    if (name.empty() || !DescribeDroppedProgram(name, object, &dropped)) {
        return;
    }
    // Fields for which the drop has no value are emptied too, so nothing of an earlier program
    // remains: a command file, for one, clears the program field.
    WinSetDlgItemText(dialog, kExternalTitleId, dropped.title.c_str());
    WinSetDlgItemText(dialog, kExternalProgramId, dropped.program.c_str());
    SetSessionType(dialog, dropped.sessionType);
    WinSetDlgItemText(dialog, kExternalDirectoryId, dropped.workingDirectory.c_str());
    WinSetDlgItemText(dialog, kExternalParametersId, dropped.parameters.c_str());
}

MRESULT ExternalFunctionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog, mp2);
        return FALSE;
    case WM_CONTROL: {
        const ULONG id = SHORT1FROMMP(mp1);
        if (SHORT2FROMMP(mp1) != BN_CLICKED) {
            return 0;
        }
        if (id == kPositionEnableId) {
            SetPositionFieldsEditable(dialog, Checked(dialog, kPositionEnableId));
        }
        // Only the groups follow the click here; the check marks are left to the buttons
        // themselves.
        for (const TypeButton& button : kTypeButtons) {
            if (button.id == id) {
                TakeSessionType(dialog, button.type);
            }
        }
        return 0;
    }
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            Accept(dialog);
        } else if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            // The dialog's place is remembered on Cancel as well as on OK; only the edited values
            // are dropped.
            RememberDialogPlace(dialog, g_editor.dialogPlaces.externalFunction);
            WinDismissDlg(dialog, DID_CANCEL);
        }
        return 0;
    case DM_DRAGOVER:
        return AnswerSingleItemDrag(mp1);
    case DM_DROP:
        TakeDrop(dialog, mp1);
        return 0;
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

}  // namespace

// The button travels as the creation parameter and arrives as mp2 of WM_INITDLG. The call returns
// only when the dialog is dismissed, so the button must live until then.
ULONG RunExternalFunctionDialog(HWND owner, ToolButton* button)
{
    return WinDlgBox(HWND_DESKTOP, owner, ExternalFunctionDialog, NULLHANDLE, kExternalDialogId, button);
}
