// The pipe shell: a command processor (CMD.EXE, our tqe-cmd) runs as a
// child whose output enters the text at the cursor, line by line, while
// the pipe-shell dialog sends it command lines.  A reader thread only reads
// the child's output and hands the bytes to the window thread, which enters
// them; a line longer than 255 bytes goes on in the next line, broken at a
// character boundary.
#pragma once

#include <string_view>

#include "platform/messages.h"
#include "platform/types.h"

// Posted to the edit window when output waits to be entered.
inline constexpr ULONG UM_SHELLOUTPUT = WM_USER + 0x72;

// Prepares the text (an empty line at the cursor, where output starts) and
// starts the child and the reader.  False when the pipes or the child could
// not be made (the empty line stays).
bool StartShell();
// Writes the text and CR LF to the child's input.
void SendLine(std::string_view text);
// Sends "EXIT", closes the child's input, waits for the reader to see the
// end of the output (ending the child if it will not), closes the output,
// and enters what was still waiting.  Nothing enters the text afterwards.
void StopShell();
// Whether a shell runs now, and whether its output has ended (the command
// processor closed it, normally by ending).
bool ShellRunning();
bool ShellOutputEnded();

// The window thread's part of UM_SHELLOUTPUT: enters waiting output, a
// share at a time so the window stays responsive.
void TakeShellOutput();

// Enters the output bytes at the cursor as the reader delivers them: CR
// ends the line, LF does nothing, a tab is four blanks.
void EnterShellOutput(std::string_view bytes);
