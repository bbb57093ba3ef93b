// The file named by a drag of exactly one item: its directory and name
// joined, held whole.  Empty for any other drag.
#pragma once

#include <string>

#include "platform/drag_drop.h"

std::string DroppedFileName(PDRAGINFO info);
// Whether the one item dragged renders as a desktop object.
bool DroppedItemIsObject(PDRAGINFO info);
// The answer to DM_DRAGOVER: take a drag of one item, refuse any other.
MRESULT AnswerSingleItemDrag(MPARAM mp1);
