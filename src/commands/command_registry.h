// The command table: every editor command with its handler, in the order
// the commands were registered.  Keys reach commands through the key maps
// and RunCommand; the toolbar runs them by number; the key-assignment
// dialog lists the table.
#pragma once

#include <cstdint>

#include "commands/command_id.h"

using CommandHandler = void (*)();

struct CommandEntry {
    std::uint8_t command;  // every registered number fits a byte
    CommandHandler handler;
};

struct CommandTable {
    static constexpr std::uint16_t kCapacity = 100;
    CommandEntry* entries = nullptr;  // kCapacity entries from the memory pool
    std::uint16_t count = 0;
};
extern CommandTable g_commandTable;

// Reserves the empty table; the shell registers the commands
// (app/command_wiring.h).
void CreateCommandTable();

// Stores the pair in the next free entry; its index, or -1 when nothing was
// stored: the table is full (or was never reserved), or the number does not
// fit its byte.  Duplicates are not checked: the first registration of a
// number is the one that runs.
int RegisterCommand(CommandId id, CommandHandler handler);

// Runs the handler of the first entry registered for `id`; false, having
// done nothing, when there is none (0, an unbound key, is never registered).
bool RunCommand(CommandId id);

// Whether a handler is registered for `id`.
bool CommandRegistered(CommandId id);
