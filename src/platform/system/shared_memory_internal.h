// How shared objects cross to another copy: the answering side takes a
// given object's bytes (and frees its copy), the asking side makes a new
// object of its own from them.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace layer {

// True when `result` is the base of a live giveable object; its bytes are
// then in `bytes` and the object is freed, since it was given away.
bool TakeGivenObject(MRESULT result, std::string* bytes);

// A new giveable and gettable object holding `bytes`, or null.
void* MakeReceivedObject(std::string_view bytes);

}  // namespace layer
