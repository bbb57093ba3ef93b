// Bringing a text in: opening a file by name or through the file dialog,
// reloading it, re-indexing the contents read last, and New.  A load reads
// the whole file into a new image before anything changes, so a failure
// leaves text, name and title as they were.
#pragma once

#include <string>

// The common first step of New, load and reload: the modeless dialogs that
// refer to line numbers close, the undo journal goes, the index empties.
void ClearText();
// Opens and loads the file; false after message 3 (cannot be opened), 19
// (no file information), 20 (no memory) or 21 (read error), with nothing
// changed.  An empty file gives an empty text under its name.
bool OpenFileByName(const char* name);
// The file dialog in open mode, then OpenFileByName.
void OpenFileDialog();
// The file dialog in open mode alone: true with the chosen name.
bool ChooseFileToOpen(std::string* chosen);
// An empty untitled text.  The caller has offered to save first.
void NewText();
// Loads the current file again from the disk.
void ReloadFromDisk();
// Indexes the image read last once more, dropping every edit, without
// reading the disk; the text counts as modified afterwards.
void ReloadStartContents();
// Waits for the indexer and gives the image back, at shut-down.
void ReleaseLoadedFile();

// The directory part of a name, without its trailing separator: the root
// for a name directly under it, `startDirectory` for a name without one.
std::string DirectoryOfName(const std::string& name, const std::string& startDirectory);
