// This copy's own switch entries, as the socket serves them to other copies.
#pragma once

#include <vector>

#include "platform/switch_list.h"

namespace layer {

std::vector<SWENTRY> OwnSwitchEntries();
// Whether `hwnd` is the window of one of this copy's entries: the only
// windows other copies may address.
bool CarriesSwitchEntry(HWND hwnd);

}  // namespace layer
