// The toolbar-assignment dialog (1007): what each of the ten buttons runs
// and shows.  Changes take effect at once; TBAR.CFG changes only through
// its save button.
#pragma once

#include <string>

#include "platform/types.h"

MRESULT ToolbarDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// What the dialog shows for button `index`: the picture file and the label
// ("未使用", the command's name, the external function's title or
// "No Name Assign", or the dialog's name), CP932.
struct ButtonDescription {
    std::string pictureFile;
    std::string label;
};
ButtonDescription ButtonInfo(int index);
