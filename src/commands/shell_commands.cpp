#include "commands/shell_commands.h"

#include <cstdio>
#include <mutex>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/user_messages.h"
#include "platform/win.h"
#include "store/document_title.h"
#include "store/file_saving.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/view_geometry.h"

namespace {

constexpr LONG kLineNumberCells = 5;

bool TextHasUnsavedChanges()
{
    const LineBuffer* buffer = g_editor.text.buffer;
    return g_editor.text.documentModified || (buffer != nullptr && buffer->dirty != 0);
}

}  // namespace

bool SaveCurrentText()
{
    // A line that found no room in the text is not in it: nothing may go on
    // as if the text were saved.
    if (!CommitLine()) {
        return false;
    }
    if (!g_editor.text.documentModified) {
        return true;
    }
    if (!SaveFile() || g_editor.paths.currentFileName.empty()) {
        return false;
    }
    g_editor.text.documentModified = false;
    UpdateTitle();
    DrawStatusLine();
    return true;
}

void SaveCommand() { SaveCurrentText(); }

void SaveAndExitCommand()
{
    if (SaveCurrentText()) {
        DiscardCommand();
    }
}

void DiscardCommand()
{
    const HWND edit = g_editor.windows.edit;
    // The line being typed counts as a change: leaving without asking would
    // lose it.  The edit window's answer 0 means the user may not go on.
    if (TextHasUnsavedChanges() && WinSendMsg(edit, UM_QUERYSAVE, 0, 0) == 0) {
        return;
    }
    WinSendMsg(edit, WM_QUIT, 0, 0);
}

void ToggleLineNumbers()
{
    EditorFlags& flags = g_editor.flags;
    flags.showLineNumbers = !flags.showLineNumbers;
    if (flags.showLineNumbers) {
        g_editor.view.lineNumberWidth = static_cast<LONG>(g_editor.view.cellWidth) * kLineNumberCells + 1;
    }
    WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
}

void ShowLineInfo()
{
    const LineIndex* lines = g_editor.text.lines;
    const LineBuffer* buffer = g_editor.text.buffer;
    char text[80];
    std::snprintf(text, sizeof text, "Line %d Length=%d X=%d Y=%d", lines ? lines->count.load() : 0,
                  buffer ? buffer->length : 0, CursorBytePosition(), CurrentLineIndex());
    ShowDebugBox(text);
}

void ShowMemoryReport()
{
    MemoryPool& pool = g_editor.text.pool;
    std::uint32_t used = 0;
    std::uint32_t slots = 0;
    {
        // The indexer may be adding an object meanwhile.
        std::lock_guard<std::mutex> lock(pool.mutex);
        slots = pool.slotCount;
        while (used < slots && pool.slots[used].base != nullptr) {
            ++used;
        }
    }
    // Free counts the empty slots of the table as it stands; it doubles when
    // they are all taken.
    char text[48];
    std::snprintf(text, sizeof text, "Used Page=%u Free %u", used, slots - used);
    ShowDebugBox(text);
}
