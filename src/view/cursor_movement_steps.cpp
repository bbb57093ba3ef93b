/*
 * Small lookups on the current line that the cursor commands build on; TakeCursorX needs
 * charPositions to have been measured for that line already.
 */
#include "view/cursor_movement_steps.h"

#include <algorithm>

#include "core/editor_state.h"
#include "platform/messages.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/view_geometry.h"

namespace movement {

// Zero while there is no line index.
std::int32_t LineCount() { return g_editor.text.lines ? g_editor.text.lines->count.load() : 0; }

unsigned char LineByte(int k)
{
    const LineBuffer& buffer = *g_editor.text.buffer;
    return k < buffer.length ? static_cast<unsigned char>(buffer.data[k]) : ' ';
}

// A length of 256 gives 255.
int LineEndPosition() { return std::min<int>(g_editor.text.buffer->length, kLastBytePosition); }

void TakeCursorX()
{
    g_editor.view.cursorX = static_cast<std::int16_t>(g_editor.charPositions[CursorBytePosition()].x);
}

}  // namespace movement
