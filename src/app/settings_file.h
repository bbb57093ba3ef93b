// TQE.INI beside the program: the editor font, the frame's position and
// size, and ten switches, 108 bytes, little-endian.  Read while the edit
// window is created, written once at the end of the run.
#pragma once

#include <cstdint>

#include "app/settings_file_format.h"
#include "platform/types.h"

struct EditorFlags;

inline constexpr char kSettingsFileName[] = "TQE.INI";

// Bit i of the word is switch i of the file's order.
void SwitchesFromBits(std::uint32_t bits, EditorFlags* flags);
std::uint32_t SwitchesToBits(const EditorFlags& flags);

// Creates the edit window's presentation space, takes the cell metrics,
// reads the file (defaults where it is missing or short) and sets up the
// editor font on both presentation spaces.
void LoadSettings(HWND edit);
// Makes the editor font logical font 1 of the frame's and the edit window's
// presentation spaces and takes the cells it gives.
void SelectEditorFont();
// Writes the file whole or not at all; a failure loses the settings quietly.
void SaveSettingsFile();
