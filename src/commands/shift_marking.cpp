/*
 * Turns one key message into a marking movement or a Shift-bound command. ShiftKeyStep drives the
 * work: it starts the mark, runs the key's command, extends the mark and then repaints, in that
 * order, because the mark and the rows are taken from the cursor the command has moved. One flag
 * lives across messages and decides between a full repaint and the few rows RowsAfterMarkingKey
 * works out.
 */
#include "commands/shift_marking.h"

#include "core/editor_state.h"
#include "commands/command_registry.h"
#include "commands/key_maps.h"
#include "editing/marking.h"
#include "platform/keys.h"
#include "store/line_buffer.h"
#include "view/painting.h"

namespace {

bool g_shiftMarkingRun = false;

void RepaintMarkRows(std::uint8_t virtualKey)
{
    if (!g_shiftMarkingRun) {
        g_shiftMarkingRun = true;
        PaintMarkRows(0, g_editor.view.visibleRows);
        return;
    }
    const std::optional<RowRange> rows = RowsAfterMarkingKey(
        virtualKey, g_editor.flags.boxMode, g_editor.view.cursorRow, g_editor.mark, g_editor.view.topLine);
    if (rows) {
        PaintMarkRows(rows->first, rows->last);
    }
}

void Consume(CharMsg& key) { key = CharMsg{0, 0, 0, 0, 0}; }

}  // namespace

bool IsMarkingKey(std::uint8_t virtualKey)
{
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PAGEUP:
    case VK_PAGEDOWN:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

// Up and Down cover the row the cursor left as well as the one it reached: with the cursor now on
// row 5, Up gives 5 to 6 and Down 4 to 5.
std::optional<RowRange> RowsAfterMarkingKey(std::uint8_t virtualKey, bool boxMode, int row,
                                            const MarkState& mark, std::int32_t topLine)
{
    switch (virtualKey) {
    case VK_UP:
        return RowRange{row, row + 1};
    case VK_DOWN:
        if (row == 0) {
            return std::nullopt;
        }
        return RowRange{row - 1, row};
    case VK_LEFT:
    case VK_RIGHT:
        if (!boxMode) {
            return RowRange{row, row + 1};
        }
        // A box changes width on every row between its two corners.
        if (mark.endLine < mark.anchorLine) {
            // Lines become rows by subtracting the top line: end 12, anchor 15 and top 10 give
            // rows 2 to 5.
            return RowRange{mark.endLine - topLine, mark.anchorLine - topLine};
        }
        return RowRange{0, row};
    default:
        return RowRange{0, row};
    }
}

void ShiftKeyStep(CharMsg& key, bool& handled)
{
    const auto virtualKey = static_cast<std::uint8_t>(key.virtualKey & 0xFF);
    if (IsMarkingKey(virtualKey)) {
        if (!g_editor.flags.markActive) {
            StartMark();
        }
        // The key moves the cursor as it does without Shift.
        handled = RunCommand(LookupKey(g_keyMaps.virtualKeys, virtualKey));
        // When no command ran the message stays intact, yet the mark is still extended and
        // repainted.
        if (handled) {
            Consume(key);
        }
        CommitLine();
        ExtendMark();
        RepaintMarkRows(virtualKey);
        return;
    }
    g_shiftMarkingRun = false;
    if (key.flags & KC_VIRTUALKEY) {
        handled = RunCommand(LookupKey(g_keyMaps.shiftVirtualKeys, virtualKey));
        if (handled) {
            Consume(key);
        }
    }
}

bool ShiftMarkingRun() { return g_shiftMarkingRun; }

void EndShiftMarkingRun() { g_shiftMarkingRun = false; }
