// A fresh memory pool and editor text state per test, with message boxes
// recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_memory.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/memory_pool.h"
#include "store/undo_hooks.h"

class StoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        PlatformRegisterResources(EditorResources());
        ASSERT_TRUE(PoolInit());
        g_editor.text.documentModified = false;
        g_editor.lists.jumpList = nullptr;
    }
    void TearDown() override
    {
        UndoDestroyJournal();
        PoolFreeAll();
        testhooks::Reset();
    }

    // Texts of the diagnostic boxes shown so far.
    static std::vector<std::string> Diagnostics()
    {
        std::vector<std::string> texts;
        for (const auto& call : testhooks::MessageBoxCalls()) {
            if (call.title == "Snap Shot!!") {
                texts.push_back(call.text);
            }
        }
        return texts;
    }
    // How often message `id` of the table was shown as an error box on the
    // desktop.
    static int TimesShown(ULONG id)
    {
        char text[256] = {};
        EXPECT_GT(WinLoadMessage(NULLHANDLE, NULLHANDLE, id, sizeof text, text), 0u);
        int times = 0;
        for (const auto& call : testhooks::MessageBoxCalls()) {
            times += call.text == text && call.owner == HWND_DESKTOP && call.style == MB_ERROR;
        }
        return times;
    }

    // Puts one block into each of the first 50 slots, each leaving too
    // little room for more than a few hundred bytes, then lets the system
    // refuse every new object, as one that ran out of memory does.
    static void ExhaustMemory()
    {
        for (int i = 0; i < MemoryPool::kSlotCount; ++i) {
            ASSERT_NE(PoolAlloc(65000), nullptr);
        }
        ASSERT_NE(g_editor.text.pool.slots[MemoryPool::kSlotCount - 1].base, nullptr);
        testhooks::RefuseMemoryObjects(65535);
    }

    // A pool block holding a 32-bit number, as the jump list keeps them.
    static void* NumberBlock(std::int32_t value)
    {
        void* block = PoolAlloc(sizeof value);
        std::memcpy(block, &value, sizeof value);
        return block;
    }
    static std::int32_t NumberIn(const void* block)
    {
        std::int32_t value;
        std::memcpy(&value, block, sizeof value);
        return value;
    }
};
