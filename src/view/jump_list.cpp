/*
 * Keeps recently changed lines as pool blocks that each hold one 0-based line index, and turns
 * them into items for the dialog's list box. An addition creates the list at first use, compares
 * with the head and pushes the new block. Filling the box walks from the head and reads each
 * line's text at that moment, so an item shows what the line holds now, not what it held when it
 * was added.
 */
#include "view/jump_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/editor_state.h"
#include "store/memory_pool.h"
#include "platform/controls.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/ptr_list.h"
#include "view/painting.h"
#include "view/view_geometry.h"

namespace {

constexpr int kJumpListLimit = 100;
constexpr std::size_t kLongestJumpItem = 259;
constexpr USHORT kJumpDialogCommand = 2311;
bool g_paused = false;

}  // namespace

void SetJumpListPaused(bool paused) { g_paused = paused; }

int JumpListAddLine(std::int32_t lineNumber)
{
    PtrList*& list = g_editor.lists.jumpList;
    // This comes before the pause test, so even a paused call creates the list and can answer 0.
    if (list == nullptr) {
        list = PtrListInit(1);
        if (list == nullptr) {
            return 0;
        }
    }
    if (g_paused) {
        return 1;
    }
    const std::int32_t index = lineNumber - 1;
    if (list->head != nullptr) {
        std::int32_t newest = 0;
        std::memcpy(&newest, list->head->data, sizeof newest);
        if (newest == index) {
            return 1;
        }
    }
    void* block = PoolAlloc(sizeof index);
    if (block == nullptr) {
        return 0;
    }
    std::memcpy(block, &index, sizeof index);
    if (!PtrListPushBounded(list, block, kJumpListLimit)) {
        // A block the list did not take still belongs to this function.
        PoolFree(block);
        return 0;
    }
    return 1;
}

// "%ld " and the line's bytes up to its length or its first NUL, cut to
// kLongestJumpItem bytes at a character boundary; a line beyond the text
// shows its number only.
std::string JumpItemText(std::int32_t index)
{
    // A sign, ten digits, the space and the terminator need 13 bytes.
    char number[16];
    const int length = std::snprintf(number, sizeof number, "%ld ", static_cast<long>(index) + 1);
    std::string item(number, static_cast<std::size_t>(length));
    const LineIndex& lines = *g_editor.text.lines;
    if (index >= 0 && index < lines.count.load()) {
        const std::optional<LineEntry> entry = LineIndexEntry(&lines, index);
        if (entry && entry->text != nullptr) {
            item.append(entry->text, strnlen(entry->text, entry->length));
        }
    }
    std::size_t end = 0;
    // The walk starts at the front because only there is it known that a byte begins a character.
    // A two-byte character at offset 258 would end at 260, so it is left out whole and the item
    // has 258 bytes.
    while (end < item.size()) {
        const std::size_t next = end + (IsLeadByte(static_cast<unsigned char>(item[end])) ? 2 : 1);
        if (next > kLongestJumpItem || next > item.size()) {
            break;
        }
        end = next;
    }
    item.resize(end);
    return item;
}

void FillJumpList(HWND box)
{
    const PtrList* list = g_editor.lists.jumpList;
    for (const PtrNode* node = list ? list->head : nullptr; node != nullptr; node = node->next) {
        std::int32_t index = 0;
        std::memcpy(&index, node->data, sizeof index);
        const std::string item = JumpItemText(index);
        const auto answer =
            static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(box, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item.c_str()))));
        // When the box refuses an item the filling ends, and the items already inserted stay.
        if (answer == LIT_MEMERROR || answer == LIT_ERROR) {
            return;
        }
    }
}

void GoToLineDialog()
{
    // Posted rather than sent, so this function goes on without waiting for the dialog.
    WinPostMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(kJumpDialogCommand), 0);
    RemoveTextCursor();
    DrawCurrentLine(g_editor.text.buffer->length);
}

int JumpListAdd(const char* text)
{
    // strtol stops at the first character that is not part of the number, so whatever follows it
    // is ignored.
    return JumpListAddLine(static_cast<std::int32_t>(std::strtol(text ? text : "", nullptr, 10)));
}
