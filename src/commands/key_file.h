// KEY.CFG, the user's key bindings: read once at start-up over the default
// bindings, written by the key-assignment dialog's save button.  Without a
// file of his own the user gets the default key file installed beside the
// program.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kKeyFileName[] = "KEY.CFG";

// Binds every record of the file's bytes whose key its map holds and whose
// command is registered; every other record is skipped.  The number of
// bindings made.
int ApplyKeyFile(const std::uint8_t* bytes, std::size_t size);

// Reads the user's KEY.CFG, or the default one beside the program when he
// has none; keeps the bindings as they are when neither can be read.
void LoadKeyConfig();

// Writes the bindings of the six maps whole or not at all; false when the
// file could not be written (the old one is then untouched).
bool SaveKeyConfig();
