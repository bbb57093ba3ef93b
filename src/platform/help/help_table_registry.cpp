// Registered help tables, copied so that the caller's arrays need not live on.
#include <map>
#include <vector>

#include "platform/windows/lasting.h"
#include "platform/help/help_internal.h"

namespace layer {
namespace {

// Both maps are keyed by the id given at registration, and the vectors own their copies of the
// items.
struct Registered {
    std::map<USHORT, std::vector<HelpTableItem>> tables;
    std::map<USHORT, std::vector<HelpSubtableItem>> subtables;
};

Registered& R()
{
    return layer::Lasting<Registered>();
}

}  // namespace

// The result points into the stored copy and is valid only until tables are registered again. If a
// window is listed twice, the first item wins.
const HelpTableItem* FindHelpTableItem(USHORT table, USHORT window)
{
    const auto found = R().tables.find(table);
    if (found == R().tables.end()) {
        return nullptr;
    }
    for (const HelpTableItem& item : found->second) {
        if (item.window == window) {
            return &item;
        }
    }
    return nullptr;
}

// An unknown subtable and an unlisted item both give no value, whereas an item listed with panel 0
// gives 0.
std::optional<USHORT> FindSubtablePanel(USHORT subtable, USHORT item)
{
    const auto found = R().subtables.find(subtable);
    if (found == R().subtables.end()) {
        return std::nullopt;
    }
    for (const HelpSubtableItem& entry : found->second) {
        if (entry.item == item) {
            return entry.panel;
        }
    }
    return std::nullopt;
}

}  // namespace layer

void PlatformRegisterHelpTables(const HelpTables& tables)
{
    // The new set is built aside and then replaces the old one whole, so tables from an earlier
    // call are not merged in.
    layer::Registered registered;
    for (std::size_t i = 0; i < tables.tableCount; ++i) {
        const HelpTable& table = tables.tables[i];
        // If an id occurs twice in one call, the later table replaces the earlier.
        registered.tables[table.id].assign(table.items, table.items + table.itemCount);
    }
    for (std::size_t i = 0; i < tables.subtableCount; ++i) {
        const HelpSubtable& subtable = tables.subtables[i];
        registered.subtables[subtable.id].assign(subtable.items, subtable.items + subtable.itemCount);
    }
    layer::R() = std::move(registered);
}
