// Running-copies hooks for tests: a private runtime directory, so that the
// copies a test starts meet only each other, and shared memory that runs out.
#pragma once

#include <string>

namespace testhooks {

// The directory that holds the copies' sockets, from the next
// WinCreateMsgQueue on; empty goes back to TQE_PLATFORM_RUNTIME_DIR or the
// usual place.  Copies started with TQE_PLATFORM_RUNTIME_DIR set to the same
// directory share it.
void UseRuntimeDirectory(const std::string& directory);

// While set, every DosAllocSharedMem fails as when memory is short.
void FailSharedMemory(bool fail);

}  // namespace testhooks
