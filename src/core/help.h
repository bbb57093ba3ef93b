// Help for the editor: the help instance bound to the frame with the library
// TQE.HLP, the help commands of the menu and the context help of dialogs.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Help command ids (menu items and the commands without one).
inline constexpr ULONG kCmdUsingHelp = 9100;
inline constexpr ULONG kCmdGeneralHelp = 9200;
inline constexpr ULONG kCmdKeysHelp = 9300;
inline constexpr ULONG kCmdHelpIndex = 9400;
inline constexpr ULONG kCmdTutorial = 9500;

// Where the library `name` is taken from: beside the program when a normal
// file of that name is there, else the first directory of HELP, then of
// PATH, that holds it, else the start directory (whether or not it is there).
std::string FindHelpLibrary(std::string_view name);

// At start-up, after the frame is shown: makes the help instance and binds
// it to the frame; reports a failure with a message and leaves help off.
void SetUpHelp();
// At shut-down: destroys the help instance if one exists.
void DestroyHelp();

// Context help from dialogs: shows `panel`; a refusal shows message 13 with
// the alarm.
void ShowHelpPanel(USHORT panel);

// The help commands 9100 to 9500.  Those of the help manager do nothing
// while help is off and show message 13 (no alarm) when it refuses.
void RunHelpCommand(ULONG commandId);
