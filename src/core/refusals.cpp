/*
 * Keeps one refusal count for the whole program, raised alone or along with an alarm.
 */
#include "core/refusals.h"

#include "platform/win.h"

namespace {
std::uint32_t g_refusals = 0;
}  // namespace

void RefuseWithAlarm(ULONG style)
{
    CountRefusal();
    WinAlarm(HWND_DESKTOP, style);
}

void CountRefusal() { ++g_refusals; }

std::uint32_t RefusalCount() { return g_refusals; }
