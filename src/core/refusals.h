// Every time the editor refuses what the user asked for (an error message,
// the alarm of a full line), it is counted here, so that a run of replayed
// keys can stop at the first refusal instead of repeating it.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Sounds the alarm (WA_WARNING, WA_ERROR) and counts a refusal.
void RefuseWithAlarm(ULONG style);
// Counts a refusal that shows itself in another way.
void CountRefusal();
// Refusals since the program started.
std::uint32_t RefusalCount();
