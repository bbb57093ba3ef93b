// The version of the file that the text was last read from or written to,
// so that a save can tell when another program changed or replaced the file
// meanwhile, and ask before it overwrites that program's work.
#pragma once

#include <string>

#include "platform/files.h"
#include "platform/types.h"

// The version of the file open in `file`, taken before it is read, so that
// a change made while it is read counts as a change.
PlatformFileStamp FileVersionOf(HFILE file);
// The text was read as `name` from the file in version `read`.
void RememberFileRead(const PlatformFileStamp& read, const std::string& name);
// The file `name` now holds what the text was written as.
void RememberFileWritten(const std::string& name);
// No file stands behind the text any more (New).
void ForgetFileVersion();
// The file the image was read from, opened for reading, while it still is
// that file in that version; NULLHANDLE otherwise.  The caller closes it.
HFILE OpenImageSource();
// True when `name` is the remembered file and it now has another size,
// modification time, or is another file altogether (replaced or removed).
bool FileChangedSinceKnown(const std::string& name);
