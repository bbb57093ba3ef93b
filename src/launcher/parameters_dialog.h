// The parameters dialog: asks for the [prompt] part of a program's
// parameters before the program starts.
#pragma once

#include <string>

#include "platform/types.h"

struct ParameterPrompt {
    std::string prompt;   // the text between the brackets
    std::string current;  // the parameters as shown: prefix, "[...]", a blank, the rest
    std::string added;    // what the user typed, after OK
    bool accepted = false;
};

// Runs dialog 1009 (the calling program's resources) over the desktop;
// false when the dialog could not be made.
bool AskForParameters(ParameterPrompt* prompt);
