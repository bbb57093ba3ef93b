/*
 * Keeps the commands in a linked list created on first use, each text a pool copy of its own, and
 * pours that list into a dialog's list box. A repeat is caught only against the head, so A, B, A
 * gives three entries while A, A gives one.
 */
#include "tools/command_history.h"

#include <cstring>

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"

namespace {

constexpr ULONG kMsgListNotLoaded = 28;

PtrList*& History() { return g_editor.lists.commandHistory; }

}  // namespace

void AddCommand(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    if (History() == nullptr) {
        History() = PtrListInit(1);
        if (History() == nullptr) {
            return;
        }
    }
    if (History()->head != nullptr && static_cast<const char*>(History()->head->data) == text) {
        return;
    }
    // One byte more than the text, for the terminator that the comparison with the head above
    // relies on.
    auto* copy = static_cast<char*>(PoolAlloc(static_cast<std::uint32_t>(text.size() + 1)));
    if (copy == nullptr) {
        return;
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    // The list holds the copy once the add succeeds; when it fails, the copy goes back to the pool
    // and the command is not remembered.
    if (!PtrListAdd(History(), copy, History()->count == 0 ? kPtrListStart : kPtrListPrepend)) {
        PoolFree(copy);
    }
}

bool FillCommandBox(HWND dialog, ULONG id)
{
    if (History() == nullptr) {
        return true;
    }
    for (const PtrNode* node = History()->head; node != nullptr; node = node->next) {
        const auto at = static_cast<SHORT>(SHORT1FROMMR(
            WinSendDlgItemMsg(dialog, id, LM_INSERTITEM, MPFROMSHORT(LIT_END), reinterpret_cast<MPARAM>(node->data))));
        if (at == LIT_ERROR || at == LIT_MEMERROR) {
            ShowMessageBox(dialog, kMsgListNotLoaded, MB_ERROR, true);
            return false;
        }
    }
    return true;
}
