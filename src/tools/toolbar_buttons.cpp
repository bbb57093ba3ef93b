/*
 * Keeps the toolbar buttons in g_toolButtons and runs what each is set to. RunButton turns a
 * toolbar item id into an index and branches on the button's kind: an editor command runs here, a
 * dialog command goes to the frame, and an external program gets a session. A button owns its
 * picture name and external record as pool blocks, so ClearButton must release them before the
 * slot is reset.
 */
#include "tools/toolbar_buttons.h"

#include <cstring>

#include "commands/command_registry.h"
#include "core/editor_state.h"
#include "launcher/tqelib.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/memory_pool.h"
#include "view/view_geometry.h"

std::array<ToolButton, kToolbarButtonCount> g_toolButtons;

namespace {

constexpr USHORT kKeyAssignmentDialog = 2312;
constexpr USHORT kUndoDialog = 2313;
constexpr USHORT kSearchDialog = 2314;
constexpr USHORT kToolbarAssignmentDialog = 2316;

// The dialog commands reach the frame as its menu would send them.
void RunDialogCommand(USHORT dialogCommand)
{
    WinSendMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(dialogCommand), 0);
}

// CommitLine comes before the command, and the text cursor is off while it runs. RemoveTextCursor
// and PlaceTextCursor must stay paired.
void RunEditorCommand(USHORT command)
{
    CommitLine();
    RemoveTextCursor();
    RunCommand(static_cast<CommandId>(command));
    PlaceTextCursor();
}

}  // namespace

char* PoolText(const char* text, std::size_t length)
{
    if (text == nullptr) {
        return nullptr;
    }
    // One byte more than the length, for the NUL; the source text need not have one there.
    auto* copy = static_cast<char*>(PoolAlloc(static_cast<std::uint32_t>(length + 1)));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

void ReleaseExternalFunction(ExternalFunction* function)
{
    if (function == nullptr) {
        return;
    }
    // The texts go before the record, because their pointers are stored in it.
    for (char* text : {function->title, function->program, function->workingDirectory,
                       function->parameters, function->dosSettings}) {
        if (text != nullptr) {
            PoolFree(text);
        }
    }
    PoolFree(function);
}

void ClearButton(ToolButton* button)
{
    if (button->picture != nullptr) {
        PoolFree(button->picture);
    }
    ReleaseExternalFunction(button->external);
    *button = ToolButton{};
}

void InitToolbarButtons()
{
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        // Plain assignment frees nothing, so no button may own pool blocks when this runs.
        g_toolButtons[i] = ToolButton{kButtonUnassigned, static_cast<USHORT>(kFirstToolbarItem + i)};
    }
    // Pictures beside the program, drawn for these four.
    const auto dialogButton = [](USHORT dialog, const char* picture) {
        return ToolButton{kButtonDialog, dialog, PoolText(picture, std::strlen(picture))};
    };
    g_toolButtons[0] = dialogButton(kKeyAssignmentDialog, "keys.bmp");
    g_toolButtons[1] = dialogButton(kSearchDialog, "search.bmp");
    g_toolButtons[2] = dialogButton(kUndoDialog, "undo.bmp");
    // Slots count from 0, so this is button 10; slots 3 to 8 stay unassigned.
    g_toolButtons[9] = dialogButton(kToolbarAssignmentDialog, "toolbar.ico");
}

void RunButton(USHORT itemId)
{
    // Item 2203 gives index 2. An id below 2201 turns negative in the int and is rejected.
    const int index = static_cast<int>(itemId) - kFirstToolbarItem;
    if (index < 0 || index >= kToolbarButtonCount) {
        return;
    }
    const ToolButton& button = g_toolButtons[static_cast<std::size_t>(index)];
    switch (button.kind) {
    case kButtonCommand:
        if (button.number != 0) {
            RunEditorCommand(button.number);
        }
        break;
    case kButtonExternal:
        // The session gets its own working directory; the editor's stays.
        if (button.external != nullptr) {
            STARTSESSION(g_editor.windows.hab, button.external);
        }
        break;
    case kButtonDialog:
        if (button.number != 0) {
            RunDialogCommand(button.number);
        }
        break;
    default:
        break;
    }
}
