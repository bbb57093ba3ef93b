// File hooks for tests: a disk that fills up, so that the handling of write
// errors can be seen without a full file system.
#pragma once

#include <cstdint>

namespace testhooks {

// After `bytes` more bytes have been written by DosWrite (in any file), every
// write fails as on a full disk; a negative count turns the hook off.
void FailFileWritesAfter(std::int64_t bytes);

}  // namespace testhooks
