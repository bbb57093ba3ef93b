// The real editor, offscreen with the fixed-cell font, started on a file of
// the given lines, with helpers to put the cursor anywhere and read the text
// back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../app/running_editor.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/view_geometry.h"

class TypingEditor : public RunningEditor {
protected:
    bool StartOnLines(const std::vector<std::string>& lines)
    {
        UseFixedCells();
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line + "\r\n";
        }
        return StartOnFile("typing.txt", bytes);
    }

    static std::string BufferText()
    {
        const LineBuffer& buffer = *g_editor.text.buffer;
        return std::string(buffer.data, buffer.length);
    }

    // Every committed line, and the open line when it holds text.
    static std::vector<std::string> TextLines()
    {
        std::vector<std::string> lines;
        const std::int32_t count = g_editor.text.lines->count.load();
        for (std::int32_t i = 0; i <= count; ++i) {
            const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, i);
            if (i < count || entry->text != nullptr) {
                lines.emplace_back(entry->text ? std::string(entry->text, entry->length) : std::string());
            }
        }
        return lines;
    }

    static std::string Message(ULONG id)
    {
        char text[256] = {};
        WinLoadMessage(0, 0, id, sizeof text, text);
        return text;
    }

    // The text cursor stands on the cursor's byte.
    static void ExpectCursorXFollows()
    {
        EXPECT_EQ(g_editor.view.cursorX, g_editor.charPositions[CursorBytePosition()].x);
        EXPECT_EQ(g_editor.view.cursorX,
                  (CursorBytePosition() - g_editor.view.leftColumn) * RunningEditor::kCellWidth);
    }
};
