// The rescue file: the whole text, the line being typed included, written
// whole or not at all as "NAME.tqe-rescue" beside the file (for an untitled
// text beside the program, or in the per-user settings folder).  The editor
// writes it when it must end while the text is modified (a termination
// signal, the display gone), and before a save that has to write over the
// file in place.  It never replaces the file by itself: opening a file whose
// rescue file is newer says so.
#pragma once

#include <string>

struct RescueWritten {
    std::string path;        // CP932; empty when no rescue file could be written
    bool endsEarly = false;  // the text holds what a load would stop at
};

// Writes the current text to its rescue file.  Safe to call from the end of
// the process: it shows no box.  When beside the file cannot be written,
// the program's settings folder holds it instead.
RescueWritten WriteRescueFile();
// For the end of the process without the editor's own shut-down: when the
// text is modified, writes it to its rescue file and says where on standard
// error.  True when there was nothing to lose or it was written.
bool RescueModifiedText();
// The rescue file of `fileName` when it exists and is newer than the file
// itself; empty otherwise.
std::string NewerRescueFile(const std::string& fileName);
// Shows the message that names a newer rescue file of `fileName`, if any.
void TellOfNewerRescueFile(const std::string& fileName);
