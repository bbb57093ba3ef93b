// Help table 1000 and its subtables.  Window ids are the frame's resource id
// (1) and the dialog template ids; item ids are menu and command ids.
#include "resources/help_tables.h"

#include <iterator>

namespace {

constexpr HelpSubtableItem kFrameItems[] = {
    {2401, 2210}, {2402, 2220}, {2403, 2230}, {2404, 2240}, {2405, 2250},
    {2500, 2310}, {9000, 2910}, {3000, 2400}, {2313, 2410}, {2315, 2420},
    {2314, 2430}, {2311, 2440}, {2312, 2450}, {2316, 2460}, {2317, 2470},
};
constexpr HelpSubtableItem kKeyAssignmentItems[] = {{2312, 2450}};
constexpr HelpSubtableItem kSearchItems[] = {{2314, 2430}};
constexpr HelpSubtableItem kFontItems[] = {{2315, 2420}};
constexpr HelpSubtableItem kUndoItems[] = {{2313, 2410}};
constexpr HelpSubtableItem kJumpItems[] = {{2311, 2440}};
constexpr HelpSubtableItem kToolbarItems[] = {{2316, 2460}};
constexpr HelpSubtableItem kKanaKanjiItems[] = {{2317, 2470}};
// Not referenced by table 1000; kept with the others.
constexpr HelpSubtableItem kOptionsItems[] = {{1, 3110}};

constexpr HelpSubtable kSubtables[] = {
    {2000, kFrameItems, std::size(kFrameItems)},
    {3000, kOptionsItems, std::size(kOptionsItems)},
    {4100, kKeyAssignmentItems, std::size(kKeyAssignmentItems)},
    {4200, kSearchItems, std::size(kSearchItems)},
    {4300, kFontItems, std::size(kFontItems)},
    {4400, kUndoItems, std::size(kUndoItems)},
    {4500, kJumpItems, std::size(kJumpItems)},
    {4600, kToolbarItems, std::size(kToolbarItems)},
    {4700, kKanaKanjiItems, std::size(kKanaKanjiItems)},
};

// Window, subtable, extended-help panel.
constexpr HelpTableItem kMainTable[] = {
    {1, 2000, 2100},    // the frame
    {1002, 4100, 2450}, // key assignment
    {1003, 4200, 2430}, // search and replace
    {1004, 4300, 2420}, // font
    {1005, 4400, 2410}, // undo
    {1006, 4500, 2440}, // jump
    {1007, 4600, 2460}, // toolbar assignment
    {1010, 4700, 2470}, // kana-kanji settings
};

constexpr HelpTable kTables[] = {
    {kHelpTableId, kMainTable, std::size(kMainTable)},
};

}  // namespace

const HelpTables& EditorHelpTables()
{
    static const HelpTables tables{kTables, std::size(kTables), kSubtables, std::size(kSubtables)};
    return tables;
}

void RegisterEditorHelpTables() { PlatformRegisterHelpTables(EditorHelpTables()); }
