/*
 * Edits the toolbar buttons in place: one is picked in the button box, then given a command, a
 * dialog, an external program or a picture. ListCommands and ListDialogs fill the function box,
 * and Assign reads that box according to g_state.listKind. Changes go straight into g_toolButtons,
 * so closing the dialog does not undo them, and SaveToolbar is a separate step. OnInit creates the
 * bitmap space that the pictures need; EndDialog or WM_DESTROY destroys it.
 */
#include "tools/toolbar_dialog.h"

#include <array>
#include <cstring>

#include "commands/command_registry.h"
#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "core/messages.h"
#include "core/resource_strings.h"
#include "launcher/tqelib.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/drag_drop.h"
#include "platform/file_dialog.h"
#include "platform/gpi.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "store/memory_pool.h"
#include "tools/dropped_name.h"
#include "tools/external_function_dialog.h"
#include "tools/toolbar_buttons.h"
#include "tools/toolbar_file.h"
#include "tools/toolbar_pictures.h"
#include "view/dialog_position.h"

namespace {

constexpr USHORT kHelpPanel = 2460;
constexpr ULONG kOkTextId = 5;
constexpr ULONG kMsgStringNotLoaded = 11;
constexpr LONG kNameLimit = 80;

struct DialogName {
    const char* name;  // UTF-8
    USHORT command;
};
// The order matters: ListDialogs inserts the names in this order and Assign uses the selected
// position as an index here. Position 1 is command 2313.
constexpr DialogName kDialogTable[] = {
    {"フォント", 2315},       {"アンドゥー", 2313},   {"検索", 2314},
    {"ジャンプ", 2311},       {"かな漢字変換", 2317}, {"関数一覧", 2319},
    {"キーカスタマイズ", 2312}, {"ツールバ－カスタマイズ", 2316}, {"パイプシェル", 2310},
};

// One dialog runs at a time: its presentation space for pictures and the
// kind of names its function box lists.
struct DialogState {
    BitmapSpace space;
    // Tells Assign how to read the function box: by its text for commands, by the selected
    // position for dialogs.
    USHORT listKind = kButtonCommand;
};
DialogState g_state;

MRESULT ToBox(HWND dialog, ULONG id, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return WinSendDlgItemMsg(dialog, id, msg, mp1, mp2);
}

int SelectedButton(HWND dialog)
{
    // With nothing selected the box answers 0xFFFF, which the cast to SHORT turns into -1. The
    // range check then covers both ends.
    const auto item = static_cast<SHORT>(SHORT1FROMMR(ToBox(dialog, kToolbarButtonBoxId, LM_QUERYSELECTION,
                                                             MPFROMSHORT(LIT_FIRST))));
    return item >= 0 && item < kToolbarButtonCount ? item : -1;
}

// A command's number is also the id of its name in the string resources.
std::string CommandName(USHORT command) { return LoadResourceString(command, kNameLimit); }

void FillButtonBox(HWND dialog)
{
    // Names count from 1 but list positions from 0: "ToolBar 1" is item 0 and belongs to
    // g_toolButtons[0].
    for (int i = 1; i <= kToolbarButtonCount; ++i) {
        const std::string name = "ToolBar " + std::to_string(i);
        ToBox(dialog, kToolbarButtonBoxId, LM_INSERTITEM, MPFROMSHORT(LIT_END),
              reinterpret_cast<MPARAM>(name.c_str()));
    }
}

void ShowPreview(HWND dialog, const std::string& file)
{
    const HBITMAP bitmap = GETBITMAP(file.c_str(), g_state.space.ps);
    ToBox(dialog, kToolbarPreviewId, SM_SETHANDLE, static_cast<MPARAM>(bitmap));
    if (bitmap != NULLHANDLE) {
        GpiDeleteBitmap(bitmap);
    }
}

// Empties the function box; false when the box would not.
bool EmptyFunctionBox(HWND dialog)
{
    ToBox(dialog, kToolbarFunctionBoxId, LM_DELETEALL);
    return SHORT1FROMMR(ToBox(dialog, kToolbarFunctionBoxId, LM_QUERYITEMCOUNT)) == 0;
}

// Leaves the function box with an empty list and the button's label in its field. listKind stays
// as it was; if that is kButtonDialog, Assign finds no selection and does nothing until a list is
// filled again.
void ShowSelectedButton(HWND dialog)
{
    const int index = SelectedButton(dialog);
    if (index < 0) {
        return;
    }
    const ButtonDescription info = ButtonInfo(index);
    ShowPreview(dialog, info.pictureFile);
    if (!EmptyFunctionBox(dialog)) {
        // The bitmap space is not destroyed here; WM_DESTROY does that.
        WinDismissDlg(dialog, 0);
        return;
    }
    WinSetDlgItemText(dialog, kToolbarFunctionBoxId, info.label.c_str());
}

void ListCommands(HWND dialog)
{
    if (!EmptyFunctionBox(dialog)) {
        WinDismissDlg(dialog, 0);
        return;
    }
    for (std::uint16_t i = 0; i < g_commandTable.count; ++i) {
        const std::string name = CommandName(g_commandTable.entries[i].command);
        // A command without a name string is left out of the list, so it cannot be picked.
        if (!name.empty()) {
            // Sorting breaks the link between list position and table index, which is why Assign
            // looks commands up by name.
            ToBox(dialog, kToolbarFunctionBoxId, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                  reinterpret_cast<MPARAM>(name.c_str()));
        }
    }
    // The texts are read back because the first one after sorting need not be the first in the
    // table.
    const auto first = ListItemTexts(dialog, kToolbarFunctionBoxId);
    WinSetDlgItemText(dialog, kToolbarFunctionBoxId, first.empty() ? "" : first.front().c_str());
    g_state.listKind = kButtonCommand;
}

void ListDialogs(HWND dialog)
{
    if (!EmptyFunctionBox(dialog)) {
        WinDismissDlg(dialog, 0);
        return;
    }
    for (const DialogName& entry : kDialogTable) {
        const std::string name = cp932::FromUtf8(entry.name);
        ToBox(dialog, kToolbarFunctionBoxId, LM_INSERTITEM, MPFROMSHORT(LIT_END), reinterpret_cast<MPARAM>(name.c_str()));
    }
    WinSetDlgItemText(dialog, kToolbarFunctionBoxId, cp932::FromUtf8(kDialogTable[0].name).c_str());
    // Set only once the list is filled, so that listKind matches what the box holds.
    g_state.listKind = kButtonDialog;
}

// The command whose name the field holds exactly, or 0.
USHORT CommandNamed(const std::string& name)
{
    for (std::uint16_t i = 0; i < g_commandTable.count; ++i) {
        const USHORT command = g_commandTable.entries[i].command;
        // If two commands share a name, the earlier table entry wins.
        if (CommandName(command) == name) {
            return command;
        }
    }
    return 0;
}

// Gives the button a new function but leaves its picture alone. The external record is released
// first and its pointer set to null, or a later ClearButton would free it twice.
void ReplaceButton(ToolButton* button, USHORT kind, USHORT number)
{
    ReleaseExternalFunction(button->external);
    button->external = nullptr;
    button->kind = kind;
    button->number = number;
}

void Assign(HWND dialog)
{
    const int index = SelectedButton(dialog);
    std::array<char, kNameLimit> text{};
    WinQueryDlgItemText(dialog, kToolbarFunctionBoxId, kNameLimit, text.data());
    if (index < 0 || text[0] == '\0') {
        return;
    }
    ToolButton& button = g_toolButtons[static_cast<std::size_t>(index)];
    // A typed name works too, as long as it matches a command's name exactly; anything else leaves
    // the button unchanged.
    if (g_state.listKind == kButtonCommand) {
        if (const USHORT command = CommandNamed(text.data()); command != 0) {
            ReplaceButton(&button, kButtonCommand, command);
        }
        return;
    }
    const auto item = static_cast<SHORT>(SHORT1FROMMR(ToBox(dialog, kToolbarFunctionBoxId, LM_QUERYSELECTION,
                                                             MPFROMSHORT(LIT_FIRST))));
    // Rejects -1 for no selection as well as a position beyond the table.
    if (item >= 0 && static_cast<std::size_t>(item) < std::size(kDialogTable)) {
        ReplaceButton(&button, kButtonDialog, kDialogTable[item].command);
    }
}

void EditExternalFunction(HWND dialog)
{
    const int index = SelectedButton(dialog);
    if (index < 0) {
        return;
    }
    ToolButton& button = g_toolButtons[static_cast<std::size_t>(index)];
    // The kind changes only when the dialog ends with DID_OK and a record exists, so a cancelled
    // edit does not turn a command button into an external one.
    if (RunExternalFunctionDialog(dialog, &button) == DID_OK && button.external != nullptr) {
        button.kind = kButtonExternal;
        WinSetDlgItemText(dialog, kToolbarFunctionBoxId, ButtonInfo(index).label.c_str());
    }
}

// A picture file chosen or dropped: shown on the button and in the preview
// when it makes a bitmap, and then the button's picture.
void TakePicture(HWND dialog, const std::string& file)
{
    const int index = SelectedButton(dialog);
    // ShowPictureOnButton is the test of the file: if it fails, the old picture name and the
    // preview stay.
    if (index < 0 || file.empty() || !ShowPictureOnButton(g_state.space, index, file)) {
        return;
    }
    ShowPreview(dialog, file);
    ToolButton& button = g_toolButtons[static_cast<std::size_t>(index)];
    if (button.picture != nullptr) {
        PoolFree(button.picture);
    }
    // When the pool is out of room this stores null, and the button has no picture name of its
    // own.
    button.picture = PoolText(file.c_str(), file.size());
}

void ChoosePicture(HWND dialog)
{
    const std::string okText = LoadResourceString(kOkTextId, kNameLimit);
    // Checked before the file dialog opens, since its OK button takes this text.
    if (okText.empty()) {
        ShowMessageBox(dialog, kMsgStringNotLoaded, MB_ERROR, true);
        return;
    }
    FILEDLG files;
    files.fl = FDS_CENTER | FDS_OPEN_DIALOG | FDS_HELPBUTTON;
    files.pszTitle = "ToolBar Face Assign";
    files.pszOKButton = okText.c_str();
    // The same field carries the file pattern in and the chosen file's name out.
    std::strcpy(files.szFullFile, "*.ICO *.BMP");
    // A handle alone only shows that the dialog ran; lReturn tells whether the user chose a file
    // or cancelled.
    if (WinFileDlg(HWND_DESKTOP, g_editor.windows.frame, &files) != NULLHANDLE && files.lReturn == DID_OK) {
        TakePicture(dialog, files.szFullFile);
    }
}

void ClearSelectedButton(HWND dialog)
{
    const int index = SelectedButton(dialog);
    if (index < 0) {
        return;
    }
    ClearButton(&g_toolButtons[static_cast<std::size_t>(index)]);
    ShowSelectedButton(dialog);
    // ButtonPictureFile is asked after ClearButton, so it no longer sees the old picture name.
    ShowPictureOnButton(g_state.space, index, ButtonPictureFile(index));
}

void EndDialog(HWND dialog, ULONG result)
{
    // WM_DESTROY looks at the space's handle to see whether this ending has already been done.
    DestroyBitmapSpace(&g_state.space);
    RememberDialogPlace(dialog, g_editor.dialogPlaces.toolbar);
    WinDismissDlg(dialog, result);
}

MRESULT OnCommand(HWND dialog, USHORT id)
{
    switch (id) {
    case kToolbarCommandsButtonId:
        ListCommands(dialog);
        break;
    case kToolbarDialogsButtonId:
        ListDialogs(dialog);
        break;
    case kToolbarExternalButtonId:
        EditExternalFunction(dialog);
        break;
    case kToolbarPictureButtonId:
        ChoosePicture(dialog);
        break;
    // Enter assigns the function and keeps the dialog open, so several buttons can be set in one
    // go.
    case DID_OK:
    case kToolbarAssignButtonId:
        Assign(dialog);
        break;
    case kToolbarClearButtonId:
        ClearSelectedButton(dialog);
        break;
    case kToolbarSaveButtonId:
        SaveToolbar();
        break;
    case DID_CANCEL:
        EndDialog(dialog, DID_OK);
        break;
    default:
        break;
    }
    return 0;
}

MRESULT OnInit(HWND dialog, MPARAM mp2)
{
    // Without a bitmap space no picture can be shown, so the dialog ends before anything else is
    // set up.
    if (!CreateBitmapSpace(&g_state.space)) {
        WinDismissDlg(dialog, DID_OK);
        return FALSE;
    }
    g_state.listKind = kButtonCommand;
    TrimSystemMenu(dialog);
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.toolbar);
    const auto* createParam = static_cast<const USHORT*>(PVOIDFROMMP(mp2));
    // The button box is filled only when the create parameter starts with this dialog's id.
    if (createParam != nullptr && *createParam == kToolbarDialogId) {
        FillButtonBox(dialog);
    }
    WinAcceptDrops(dialog, TRUE);
    return FALSE;
}

}  // namespace

// The index is not checked here, so callers must pass 0 to 9. The label starts as the text for an
// unused button, and a dialog number that is not in kDialogTable keeps it.
ButtonDescription ButtonInfo(int index)
{
    const ToolButton& button = g_toolButtons[static_cast<std::size_t>(index)];
    ButtonDescription info{ButtonPictureFile(index), cp932::FromUtf8("未使用")};
    switch (button.kind) {
    case kButtonCommand:
        info.label = CommandName(button.number);
        break;
    case kButtonExternal:
        // A record without a title still gets a label, so the button does not look unused.
        info.label = button.external && button.external->title ? button.external->title : "No Name Assign";
        break;
    case kButtonDialog:
        for (const DialogName& entry : kDialogTable) {
            if (entry.command == button.number) {
                info.label = cp932::FromUtf8(entry.name);
            }
        }
        break;
    default:
        break;
    }
    return info;
}

MRESULT ToolbarDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        return OnInit(dialog, mp2);
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kToolbarButtonBoxId && SHORT2FROMMP(mp1) == CBN_LBSELECT) {
            ShowSelectedButton(dialog);
        }
        return 0;
    case WM_COMMAND:
        return OnCommand(dialog, SHORT1FROMMP(mp1));
    case DM_DRAGOVER:
        return AnswerSingleItemDrag(mp1);
    case DM_DROP: {
        auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
        // The name is copied out before DrgFreeDraginfo releases the drag structure it is read
        // from.
        const std::string file = DroppedFileName(info);
        DrgFreeDraginfo(info);
        TakePicture(dialog, file);
        return 0;
    }
    case WM_HELP:
        ShowHelpPanel(kHelpPanel);
        return 0;
    case WM_QUIT:
    case WM_DESTROY:
        // Catches the endings that bypass EndDialog, such as a dismissal because the function box
        // would not empty. After a failed OnInit there is no space to destroy.
        if (g_state.space.ps != NULLHANDLE) {
            DestroyBitmapSpace(&g_state.space);
            RememberDialogPlace(dialog, g_editor.dialogPlaces.toolbar);
        }
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}
