// The real editor on a file of given lines, with the cursor placed by line
// and byte column, and the text read back as committed lines.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../app/running_editor.h"
#include "editing/line_edits.h"
#include "platform/keyboard.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "view/view_geometry.h"

using Lines = std::vector<std::string>;

class LineEditingTest : public RunningEditor {
protected:
    void Open(const Lines& lines)
    {
        UseFixedCells();
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line + "\r\n";
        }
        ASSERT_TRUE(StartOnFile("text.txt", bytes));
    }

    static void PlaceCursor(int line, int column)
    {
        CommitLine();
        g_editor.view.topLine = 0;
        g_editor.view.cursorRow = line;
        g_editor.view.leftColumn = 0;
        g_editor.view.cursorColumn = column;
        CheckOutLine(line);
    }

    // Every line with the buffer committed; the open line is not one.
    static Lines Text()
    {
        CommitLine();
        Lines lines;
        for (std::int32_t i = 0; i < LineCount(); ++i) {
            lines.push_back(CommittedLine(i));
        }
        return lines;
    }

    // The line buffer holds `bytes` as if they had been typed, not committed.
    static void TypeOver(const std::string& bytes)
    {
        LineBuffer& buffer = *g_editor.text.buffer;
        std::memcpy(buffer.data, bytes.data(), bytes.size());
        buffer.length = static_cast<std::uint16_t>(bytes.size());
        buffer.dirty = 1;
    }

    static std::string BufferText() { return {g_editor.text.buffer->data, g_editor.text.buffer->length}; }

    void PressVirtualKey(USHORT virtualKey)
    {
        const CharMsg key{KC_VIRTUALKEY, 1, 0, 0, virtualKey};
        WinSendMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(key), CharMsgMp2(key));
        Settle();
    }
};

// One row of a table: the text and cursor before a command and after it.
struct LineEditCase {
    const char* name;
    Lines before;
    int line, column;
    void (*command)();
    Lines after;
    int lineAfter, columnAfter;
    bool autoIndent = false;
};

inline std::ostream& operator<<(std::ostream& out, const LineEditCase& c) { return out << c.name; }

// Runs a row through the editor and checks its outcome.
class LineEditTable : public LineEditingTest, public ::testing::WithParamInterface<LineEditCase> {
protected:
    void RunRow()
    {
        const LineEditCase& c = GetParam();
        Open(c.before);
        g_editor.flags.autoIndent = c.autoIndent;
        PlaceCursor(c.line, c.column);
        c.command();
        Settle();
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(CurrentLineIndex(), c.lineAfter);
        EXPECT_EQ(CursorBytePosition(), c.columnAfter);
    }
};
