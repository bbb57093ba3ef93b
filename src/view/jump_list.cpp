#include "view/jump_list.h"

#include <cstdlib>
#include <cstring>

#include "core/editor_state.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"

namespace {

constexpr int kJumpListLimit = 100;
bool g_paused = false;

}  // namespace

void SetJumpListPaused(bool paused) { g_paused = paused; }

int JumpListAddLine(std::int32_t lineNumber)
{
    PtrList*& list = g_editor.lists.jumpList;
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
        PoolFree(block);
        return 0;
    }
    return 1;
}

int JumpListAdd(const char* text)
{
    return JumpListAddLine(static_cast<std::int32_t>(std::strtol(text ? text : "", nullptr, 10)));
}
