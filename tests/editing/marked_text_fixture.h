// The real editor on a small file, with helpers to put the cursor and a
// mark somewhere, fill and read the clipboard, and read the lines back.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../app/running_editor.h"
#include "editing/blocks.h"
#include "editing/line_edits.h"
#include "platform/clipboard.h"
#include "platform/testing/test_hooks_clipboard.h"
#include "platform/testing/test_hooks_keys.h"
#include "store/file_loading.h"
#include "store/file_saving.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/view_geometry.h"

// One paste: the text and cursor before, what another program left on the
// clipboard (UTF-8), the text and cursor after.
struct PasteCase {
    const char* name;
    std::vector<std::string> before;
    std::int32_t line, column;
    bool insert;
    std::string hostText;
    std::vector<std::string> after;
    std::int32_t cursorLine, cursorByte;
};

class MarkedTextEditor : public RunningEditor {
protected:
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line + "\r\n";
        }
        return bytes;
    }

    // The editor on a file holding `lines`; a table's later rows load a
    // fresh file into the running editor.
    void Open(const std::vector<std::string>& lines)
    {
        const std::string name = "text" + std::to_string(++files_) + ".txt";
        if (files_ == 1) {
            UseFixedCells();
            ASSERT_TRUE(StartOnFile(name, Joined(lines)));
        } else {
            ASSERT_TRUE(OpenFileByName(WriteFile(name, Joined(lines)).c_str()));
        }
        // Every row of a table starts in the fixture's shape and mode.
        g_editor.flags.boxMode = boxMode_;
        g_editor.flags.insertMode = true;
        if (files_ == 1) {
            return;
        }
        WaitForIndexer();
        Settle();
    }

    void PlaceCursor(std::int32_t line, std::int32_t column)
    {
        CommitLine();
        g_editor.view.topLine = 0;
        g_editor.view.leftColumn = 0;
        g_editor.view.cursorRow = line;
        g_editor.view.cursorColumn = column;
        CheckOutLine(line);
        SettleCursor();
    }

    // A mark from the anchor to the end, the cursor at the end.
    void Mark(std::int32_t anchorLine, std::int32_t anchorColumn, std::int32_t endLine,
              std::int32_t endColumn)
    {
        PlaceCursor(endLine, endColumn);
        g_editor.mark = MarkState{anchorLine, anchorColumn, endLine, endColumn};
        g_editor.flags.markActive = true;
    }

    // What another program left on the clipboard, pasted at (line, column).
    void PasteAt(std::int32_t line, std::int32_t column, bool insert, const std::string& hostText)
    {
        g_editor.flags.insertMode = insert;
        PlaceCursor(line, column);
        testhooks::SetHostClipboardText(hostText);
        BlockPaste();
    }

    template <std::size_t N>
    void CheckPastes(const PasteCase (&cases)[N])
    {
        for (const PasteCase& c : cases) {
            SCOPED_TRACE(c.name);
            Open(c.before);
            PasteAt(c.line, c.column, c.insert, c.hostText);
            EXPECT_EQ(TextLines(), c.after);
            EXPECT_EQ(CursorLine(), c.cursorLine);
            EXPECT_EQ(CursorByte(), c.cursorByte);
            EXPECT_LE(CursorLine(), LineCount()) << "never below the open line";
        }
    }

    // The text's lines as they stand, the line being edited included.
    // The text's lines as a save writes them: the open line after the last
    // one counts when it holds text.
    std::vector<std::string> TextLines()
    {
        CommitLine();
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < LineCount(); ++i) {
            lines.push_back(CommittedLine(i));
        }
        const std::optional<LineEntry> open = LineIndexEntry(g_editor.text.lines, LineCount());
        if (open && open->text != nullptr && open->length > 0) {
            lines.emplace_back(open->text, open->length);
        }
        return lines;
    }

    // The clipboard's text as the editor reads it; "<none>" without text.
    std::string ClipboardBytes()
    {
        const HAB hab = g_editor.windows.hab;
        EXPECT_TRUE(WinOpenClipbrd(hab));
        const std::uintptr_t data = WinQueryClipbrdData(hab, CF_TEXT);
        std::string text = data ? std::string(reinterpret_cast<const char*>(data)) : "<none>";
        WinCloseClipbrd(hab);
        return text;
    }

    // A real key pressed and released: `keys` names it, or `text` gives its
    // character.
    void Stroke(const std::string& keys, const std::string& text = "")
    {
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, false}));
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, true}));
        Settle();
    }

    std::int32_t CursorLine() { return CurrentLineIndex(); }
    std::int32_t CursorByte() { return CursorBytePosition(); }

    // The file's bytes after saving.
    std::string SavedBytes()
    {
        EXPECT_TRUE(SaveFile());
        std::ifstream in(g_editor.paths.currentFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool boxMode_ = false;  // the shape every Open starts with

private:
    int files_ = 0;
};
