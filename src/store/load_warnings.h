// Telling the user, once a load's indexer has finished, where the text
// differs from the file: long lines that were cut, bytes after an early end
// that were left out.  Shown on the window thread, on UM_INDEXDONE.
#pragma once

#include <cstdint>

// Shows the warnings of indexer run `run` (UM_INDEXDONE's first parameter),
// if that run is the last one and nobody has shown them yet.
void ShowLoadWarnings(std::uint32_t run);
