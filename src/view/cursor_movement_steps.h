// Steps that the cursor movement commands share; private to them.
#pragma once

#include "core/key_messages.h"

#include <cstdint>

#include "platform/types.h"

namespace movement {

// The highest cursor byte position: the line buffer holds bytes 0 to 255.
inline constexpr int kLastBytePosition = 255;

std::int32_t LineCount();

// Byte k of the current line; bytes past its length read as spaces.
unsigned char LineByte(int k);

// The current line's length as a cursor byte position (at most 255).
int LineEndPosition();

// CursorX from the measured position of the cursor byte.
void TakeCursorX();


// Down; false when the cursor was on the open line and nothing moved.
bool StepDown();

}  // namespace movement
