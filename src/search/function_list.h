// The function-list dialog (1012): one item per C function definition of the
// text, "%4d %s" with the number and the text of the line holding the left
// parenthesis.  Enter or a double-click on an item goes to its line.  It is
// owned by the desktop and filled once, when it opens; Esc stops a long
// filling with the items found so far.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

struct LineIndex;

// The definitions of the text in `index`, as ScanFunctionDefinitions finds
// them; `stopRequested` is asked between pieces of the scan.
void ForEachFunctionDefinition(const LineIndex& index, const std::function<bool(std::int32_t line)>& found,
                               const std::function<bool()>& stopRequested);

MRESULT FunctionListDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
