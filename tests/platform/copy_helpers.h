// What a caller of the switch list does, for the running-copies tests: take
// the whole list (the count, then a block of that size), and ask an entry's
// window for its file path the way the tag jump does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/shared_memory.h"
#include "platform/switch_list.h"
#include "platform/win.h"

inline std::vector<SWENTRY> SwitchListSnapshot(HAB hab)
{
    const ULONG count = WinQuerySwitchList(hab, nullptr, 0);
    std::vector<char> block(sizeof(ULONG) + count * sizeof(SWENTRY));
    auto* list = reinterpret_cast<SWBLOCK*>(block.data());
    const ULONG filled = WinQuerySwitchList(hab, list, static_cast<ULONG>(block.size()));
    if (filled != list->cswentry) {
        return {};
    }
    return std::vector<SWENTRY>(list->aswentry, list->aswentry + filled);
}

// Sends 0x1067 and reads the path from the shared object it answers, which
// must be got and freed; "0" when there is no answer.
inline std::string QueryFilePath(HWND hwnd)
{
    auto* block = reinterpret_cast<char*>(WinSendMsg(hwnd, 0x1067, 0, 0));
    if (block == nullptr) {
        return "0";
    }
    EXPECT_EQ(DosGetSharedMem(block, PAG_READ), NO_ERROR);
    const std::string path = block;
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    return path;
}
