// Memory hooks for tests: a system that has no memory left, so that what the
// editor does then can be seen without exhausting the machine.
#pragma once

namespace testhooks {

// DosAllocMem refuses every new object of `leastSize` bytes or more, as a
// system short of memory does, while smaller ones still come (a small file
// can still be read); 0, and testhooks::Reset, turn it off.
void RefuseMemoryObjects(unsigned long leastSize);

}  // namespace testhooks
