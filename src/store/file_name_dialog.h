// The file dialog as the File menu uses it: open or save-as mode, centred,
// with a Help button that shows the mode's help panel.
#pragma once

#include <string>

enum class FileDialogMode { Open, SaveAs };
enum class FileNameAnswer { Chosen, Cancelled, StringsMissing };

// Asks for a file name, starting from `initial`.  StringsMissing comes after
// message 11 with the alarm: the dialog's texts could not be loaded.
FileNameAnswer AskForFileName(FileDialogMode mode, const std::string& initial, std::string* chosen);
