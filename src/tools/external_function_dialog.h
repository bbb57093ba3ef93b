// The external-function dialog (1008): edits the program a toolbar button
// starts.  A program, file or desktop object dropped on it fills it in.
#pragma once

#include <string>

#include "launcher/external_function.h"
#include "platform/types.h"

struct ToolButton;

// Runs the dialog over `owner` for the button; DID_OK after OK, when the
// button holds a new record (the old one released).
ULONG RunExternalFunctionDialog(HWND owner, ToolButton* button);

// What a drop of `name` puts into the dialog's fields.  False, with an
// alarm, for a command file whose name holds a character the command
// processor would read as its own (" & | < > ^ %).
struct DroppedProgram {
    USHORT sessionType = kSessionChosenBySystem;
    std::string title;
    std::string program;
    std::string workingDirectory;
    std::string parameters;
};
bool DescribeDroppedProgram(const std::string& name, bool isObject, DroppedProgram* out);
