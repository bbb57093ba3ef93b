// The frame's entry in the switch list, by which other running copies find
// this one and ask it for its file.
#pragma once

#include <string>

// Adds the entry for the frame: this process, visible and jumpable, with
// `title` (CP932).  Its handle goes to g_editor.windows.switchEntry.
void AddSwitchEntry(const std::string& title);
// Gives the entry a new title, cut at a character boundary to fit the
// entry's 63 bytes.  Nothing happens while there is no entry.
void RetitleSwitchEntry(const std::string& title);
void RemoveSwitchEntry();
