// Wires every editor command to its handler: the one place that names the
// handlers of all subsystems, so it sits above them all.
#pragma once

// Builds the table with the editor's 68 commands and the six key maps with
// their default bindings.  Runs once at start-up, before the key file.
void InitCommands();
