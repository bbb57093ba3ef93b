/*
 * Keeps command numbers and their handlers in one pool block and finds them by a scan from the
 * front. CreateCommandTable has to run after PoolInit and before the first registration.
 * RunCommand and CommandRegistered share one lookup, so they agree on which numbers exist.
 */
#include "commands/command_registry.h"

#include "store/memory_pool.h"

CommandTable g_commandTable;

void CreateCommandTable()
{
    // If the pool returns null, registrations give -1 and lookups find nothing.
    g_commandTable.entries =
        static_cast<CommandEntry*>(PoolAlloc(CommandTable::kCapacity * sizeof(CommandEntry)));
    g_commandTable.count = 0;
}

int RegisterCommand(CommandId id, CommandHandler handler)
{
    CommandTable& table = g_commandTable;
    // The table has a fixed room, and a number above 255 would be stored as
    // another command's.
    if (table.entries == nullptr || table.count >= CommandTable::kCapacity || id > 0xFF) {
        return -1;
    }
    table.entries[table.count] = CommandEntry{static_cast<std::uint8_t>(id), handler};
    // The old count is the index: the first registration returns 0 and leaves count at 1.
    return table.count++;
}

namespace {

const CommandEntry* FindCommand(CommandId id)
{
    const CommandTable& table = g_commandTable;
    if (table.entries == nullptr || id == cmd::kNone) {
        return nullptr;
    }
    for (std::uint16_t i = 0; i < table.count; ++i) {
        if (table.entries[i].command == id) {
            return &table.entries[i];
        }
    }
    return nullptr;
}

}  // namespace

bool RunCommand(CommandId id)
{
    const CommandEntry* entry = FindCommand(id);
    if (entry == nullptr) {
        return false;
    }
    entry->handler();
    return true;
}

bool CommandRegistered(CommandId id) { return FindCommand(id) != nullptr; }
