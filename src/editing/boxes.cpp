#include "editing/boxes.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "editing/line_edits.h"
#include "editing/mark_area.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "view/view_geometry.h"

namespace {

constexpr ULONG kTooLongMessage = 30;

void ReportTooLong() { ShowMessageBox(g_editor.windows.frame, kTooLongMessage, MB_ERROR, true); }

// `row` put into `text` at q, `text` already reaching q.
void PutRow(std::string* text, std::size_t q, const std::string& row, bool insert)
{
    if (insert) {
        text->insert(q, row);
        return;
    }
    const std::size_t end = q + row.size();
    // A character whose first byte is overwritten loses its second byte too.
    if (end < text->size() && IsSecondByteOf(*text, static_cast<int>(end))) {
        (*text)[end] = ' ';
    }
    PadTo(text, end);
    text->replace(q, row.size(), row);
}

}  // namespace

void DeleteBoxColumns(const MarkArea& area)
{
    for (std::int32_t line = area.startLine; line <= area.endLine; ++line) {
        if (EscapeRequested()) {
            return;
        }
        std::string text = CommittedLine(line);
        const ByteRange range = ColumnRange(text, area.startColumn, area.endColumn);
        if (range.last <= range.first) {
            continue;
        }
        text.erase(static_cast<std::size_t>(range.first),
                   static_cast<std::size_t>(range.last - range.first));
        if (!StoreLine(line, text)) {
            return;
        }
    }
}

PastePlace PasteBox(const std::vector<std::string>& rows, std::int32_t line, std::int32_t column,
                    bool insert)
{
    PastePlace cursor{line, column};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string& row = rows[k];
        if (k > 0 && EscapeRequested()) {
            break;
        }
        if (k + 1 == rows.size() && row.empty() && k > 0) {
            break;  // the text ended with a line end: no row follows it
        }
        const std::int32_t target = line + static_cast<std::int32_t>(k);
        cursor = {target, column};
        // The open line takes a row once text was typed on it.
        if (target >= LinesWithText()) {
            ReportTooLong();
            break;
        }
        if (!row.empty()) {
            std::string text = CommittedLine(target);
            PadTo(&text, static_cast<std::size_t>(column));
            // A column on a second byte means the character it cuts stays
            // whole; past a lone first byte at the line's end a space
            // takes the second byte's place.
            const int q = IsSecondByteOf(text, column) ? column + 1 : column;
            PadTo(&text, static_cast<std::size_t>(q));
            const std::size_t grown = insert ? text.size() + row.size()
                                             : std::max(text.size(), q + row.size());
            if (q + row.size() > kMaxLineBytes || grown > kMaxLineBytes) {
                ReportTooLong();
                break;
            }
            PutRow(&text, static_cast<std::size_t>(q), row, insert);
            if (!StoreLine(target, text)) {
                break;
            }
        }
        cursor.column = column + static_cast<std::int32_t>(row.size());
        if (k + 1 < rows.size()) {
            cursor = {target + 1, column + static_cast<std::int32_t>(row.size())};
        }
    }
    return cursor;
}
