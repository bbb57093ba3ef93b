/*
 * Draws the text rows, the marked area, the line-number column and the status strip from the
 * shared editor state. Full repaints and mark painting read the stored lines through the line
 * index, while the current line is drawn from the line buffer; both therefore commit the buffer
 * before drawing and check the line out again afterwards. Text goes through the edit window's
 * presentation space, numbers and status through the frame's. Colours persist in a presentation
 * space between calls, so a helper that changes them puts back either the text colours or those it
 * found.
 */
#include "view/painting.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <vector>

#include "core/editor_state.h"
#include "platform/gpi.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/scrolling.h"
#include "view/view_geometry.h"

namespace {

constexpr int kRowBytes = 256;
constexpr char kLineEndMark = 0x1B;
constexpr char kLineNumberSeparator = 0x1D;
constexpr LONG kStatusMargin = 3;

ViewState& V() { return g_editor.view; }

HPS EditPs() { return V().editPs; }

// Rows drawn by a full repaint: every whole row plus the partial one.
int PaintedRows()
{
    // Without a cell height there is nothing to divide by, and no row is drawn.
    if (V().cellHeight == 0) {
        return 0;
    }
    // A window 410 high with cells of 16 gives 25 whole rows and one partial row, 26 in all. The
    // extra row is counted even when the height divides evenly.
    return (V().editRect.yTop - V().editRect.yBottom) / static_cast<LONG>(V().cellHeight) + 1;
}

// A row as the screen shows it: the line's bytes, the line-end mark when
// shown, then spaces to 256 cells, which wipe what the row showed before.
std::array<char, kRowBytes> RowBytes(std::string_view line)
{
    std::array<char, kRowBytes> row;
    row.fill(' ');
    // Stopping at 255 bytes leaves index 255 free for the line-end mark.
    const std::size_t length = std::min<std::size_t>(line.size(), kRowBytes - 1);
    // Rows past the end of the text have no bytes at all (a null view).
    std::copy_n(line.data(), length, row.data());
    if (g_editor.flags.showLineEnds) {
        row[length] = kLineEndMark;
    }
    return row;
}

// Draws `total` bytes from `start`: the line's own `lineLength` bytes, then
// what follows them (the line-end mark, blanks) as a string of its own, so
// that a lone lead byte at the line's end never pairs with the mark.
void DrawLineAndTail(const POINTL& start, const char* bytes, int lineLength, int total)
{
    // GpiCharString moves the current position to the end of what it drew, so the second string
    // continues where the first one stopped and needs no position of its own.
    GpiMove(EditPs(), &start);
    if (lineLength > 0) {
        GpiCharString(EditPs(), lineLength, bytes);
    }
    if (total > lineLength) {
        GpiCharString(EditPs(), total - lineLength, bytes + lineLength);
    }
}

// A missing text becomes an empty view, so callers can use its size without a test for null.
std::string_view EntryText(const LineEntry& entry)
{
    return entry.text ? std::string_view(entry.text, entry.length) : std::string_view();
}

void SetColors(LONG foreground, LONG background)
{
    GpiSetColor(EditPs(), foreground);
    GpiSetBackColor(EditPs(), background);
    // With overpaint the background colour fills the cells behind the characters, so drawing text,
    // blanks included, also wipes what stood there.
    GpiSetBackMix(EditPs(), BM_OVERPAINT);
}

void RestoreTextColors() { SetColors(V().textColor, V().backColor); }

// Baseline of the status strip's text, vertically centred in the strip.
LONG StatusBaseline()
{
    const RECTL& strip = V().statusRect;
    const LONG height = g_editor.appearance.statusHeight;
    // With the strip from 0 to 20, a height of 14 and a descent of 3, the baseline is 0 + 6 / 2 +
    // 3 = 6.
    return strip.yBottom + (strip.yTop - strip.yBottom - height) / 2 + g_editor.appearance.statusDescent;
}

void DrawStatusText(LONG x, const std::string& text)
{
    const HPS ps = g_editor.windows.framePs;
    if (ps == NULLHANDLE) {
        return;
    }
    GpiSetBackMix(ps, BM_OVERPAINT);
    GpiSetColor(ps, SYSCLR_WINDOWTEXT);
    GpiSetBackColor(ps, SYSCLR_WINDOW);
    GpiSetCharSet(ps, 0);
    const POINTL at{x, StatusBaseline()};
    GpiCharStringAt(ps, &at, static_cast<LONG>(text.size()), text.data());
    // The line numbers share this presentation space, and ScrollLineNumbers draws them without
    // selecting a character set, so set 1 has to be back when this returns.
    GpiSetCharSet(ps, 1);
}

LONG LineNumberX() { return WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER) + V().lineNumberRect.xLeft + kStatusMargin; }

LONG LineNumberBaseline(int row)
{
    // The y axis points up, so lower rows have smaller values: with the top at 400 and cells of
    // 16, row 0 has its baseline at 384 and row 1 at 368.
    return V().lineNumberRect.yTop - static_cast<LONG>(V().cellHeight) * (row + 1);
}

void DrawLineNumberAt(int row)
{
    const HPS ps = g_editor.windows.framePs;
    const std::string text = LineNumberText(V().topLine + row + 1);
    const POINTL at{LineNumberX(), LineNumberBaseline(row)};
    GpiCharStringAt(ps, &at, static_cast<LONG>(text.size()), text.data());
}

// Draws `line` at the row start with [from, to) in the mark colours.
void DrawWithHighlight(std::string_view line, int row, int from, int to)
{
    const int length = static_cast<int>(line.size());
    // One entry per byte and one more for the position after the last byte.
    std::vector<POINTL> positions(static_cast<std::size_t>(length) + 1);
    const POINTL start{RowStartX(), RowBaseline(row)};
    GpiQueryCharStringPosAt(EditPs(), &start, 0, length, line.data(), nullptr, positions.data());
    // A two-byte character cut by either edge of the range stays unmarked. If bytes 2 and 3 form
    // one character, a range from 3 starts at 4, and a range up to 3 ends at 2.
    const int s = IsSecondByteOf(line, from) ? from + 1 : from;
    if (s > 0) {
        // The part before the mark uses the colours the caller has set, so those must be chosen
        // before the call.
        GpiCharStringAt(EditPs(), &start, std::min(s, length), line.data());
    }
    int e = (to < length && IsSecondByteOf(line, to)) ? to - 1 : to;
    if (to >= length) {
        e = length;
    }
    if (s >= e || s >= length) {
        return;
    }
    DrawMarkedText(positions[static_cast<std::size_t>(s)], e - s, line.data() + s);
    // DrawMarkedText has put the caller's colours back, so the rest of the line matches its
    // beginning.
    if (e < length) {
        GpiCharStringAt(EditPs(), &positions[static_cast<std::size_t>(e)], length - e, line.data() + e);
    }
}

}  // namespace

// Draws the row in whatever colours are set. A row without a line entry gets an empty text and is
// drawn as blanks, which clears what it showed before.
void DrawTextRow(int row)
{
    const std::int32_t line = V().topLine + row;
    const LineIndex* lines = g_editor.text.lines;
    std::optional<LineEntry> entry;
    if (lines != nullptr && line >= 0) {
        entry = LineIndexEntry(lines, line);
    }
    const std::string_view text = entry ? EntryText(*entry) : std::string_view();
    const std::array<char, kRowBytes> bytes = RowBytes(text);
    const POINTL start{RowStartX(), RowBaseline(row)};
    // The same limit as in RowBytes, so the split falls exactly between the line's bytes and the
    // mark or blanks after them.
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), kRowBytes - 1));
    DrawLineAndTail(start, bytes.data(), length, kRowBytes);
}

void ClearAboveFirstRow()
{
    FONTMETRICS metrics{};
    if (!GpiQueryFontMetrics(EditPs(), sizeof metrics, &metrics)) {
        return;
    }
    RECTL band = V().editRect;
    // The band ends where the tallest characters of row 0 can reach. If that is at or above the
    // window's top there is no gap and nothing is filled.
    band.yBottom = RowBaseline(0) + metrics.lMaxAscender;
    if (band.yBottom < band.yTop) {
        WinFillRect(EditPs(), &band, V().backColor);
    }
}

void RepaintView()
{
    // The rows below are read from the stored text, so what was typed on the current line has to
    // be there first.
    CommitLine();
    const HWND edit = g_editor.windows.edit;
    // The row helpers draw through EditPs(), so that presentation space is handed in for the
    // painting instead of taking a new one.
    const HPS paint = WinBeginPaint(edit, EditPs(), nullptr);
    if (g_editor.flags.showLineNumbers) {
        DrawLineNumbers();
    }
    // Every row in the text colours, whatever the last drawing left set.
    RestoreTextColors();
    ClearAboveFirstRow();
    const int rows = PaintedRows();
    for (int row = 0; row < rows; ++row) {
        DrawTextRow(row);
    }
    // Records which part of the text the pixels now show, separate from the wanted position, which
    // may change before the next painting.
    V().paintedTopLine = V().topLine;
    V().paintedLeftColumn = V().leftColumn;
    WinEndPaint(paint);
    CheckOutLine(CurrentLineIndex());
    DrawStatusLine();
}

void DrawCurrentLine(int length)
{
    const LineBuffer& buffer = *g_editor.text.buffer;
    // Room for 255 bytes of text, the line-end mark and the closing space, 257 in all.
    std::array<char, kRowBytes + 1> bytes{};
    const int count = std::clamp(length, 0, kRowBytes - 1);
    std::memcpy(bytes.data(), buffer.data, static_cast<std::size_t>(count));
    int drawn = count;
    if (g_editor.flags.showLineEnds) {
        bytes[static_cast<std::size_t>(drawn++)] = kLineEndMark;
    }
    // One space wipes the cell after the line (after a deletion, say).
    if (count > 0 || !g_editor.flags.showLineEnds) {
        bytes[static_cast<std::size_t>(drawn++)] = ' ';
    }
    // The row's start is taken from charPositions, so those have to be up to date for the current
    // row before this is called.
    DrawLineAndTail(g_editor.charPositions[0], bytes.data(), count, drawn);
}

void DrawCurrentLineHighlighted()
{
    SetColors(CLR_RED, V().backColor);
    DrawCurrentLine(g_editor.text.buffer->length);
    // This sets the normal text colours, not the ones in force before the call.
    RestoreTextColors();
}

std::string StatusPositionText(bool lineNumbersShown, std::int32_t line, std::int32_t lineCount,
                               std::int32_t column)
{
    char text[64];
    // With the number column shown the line number is already on screen, so only the column is
    // given.
    if (lineNumbersShown) {
        // " 桁 %3d"
        std::snprintf(text, sizeof text, " \x8C\x85 %3d", column);
    } else {
        // " 行 %4d/%4d  桁 %3d"
        std::snprintf(text, sizeof text, " \x8D\x73 %4d/%4d  \x8C\x85 %3d", line, lineCount, column);
    }
    return text;
}

// Each mode takes the same number of bytes whether on or off, 31 for all six, so switching one
// never shifts those after it. Any new mode needs blanks of equal length for its other state.
std::string StatusModeText(const EditorFlags& flags, bool modified, const char* versionText)
{
    std::string text;
    text += flags.autoIndent ? "Indent" : "      ";
    text += flags.insertMode ? " \x91\x7D\x93\xFC" : " \x92\x75\x8A\xB7";  // 挿入 / 置換
    text += modified ? " \x8D\x58\x90\x56" : "     ";                      // 更新
    text += flags.markActive ? " Mark" : "     ";
    text += flags.boxMode ? " Box" : " Blk";
    text += flags.macroRecording ? " Macro" : "      ";
    text += versionText ? versionText : "";
    // These blanks wipe up to five cells left over from a longer text drawn before.
    text += "     ";
    return text;
}

std::string IndexingProgressText(int percent, std::size_t width)
{
    char text[32];
    std::snprintf(text, sizeof text, "\x93\xC7\x8D\x9E\x92\x86 %3d%% ", percent);  // 読込中
    std::string padded = text;
    // The share of 45 percent gives 12 bytes, so a width of 20 adds 8 blanks. A text longer than
    // the width is not cut.
    if (padded.size() < width) {
        padded.append(width - padded.size(), ' ');
    }
    return padded;
}

// Line and column are shown counting from 1. The closing space is drawn but left out of the
// answer, so a caller placing something behind it has to add one.
int DrawStatusPosition()
{
    std::string text = StatusPositionText(g_editor.flags.showLineNumbers, CurrentLineIndex() + 1,
                                          LinesWithText(), CursorBytePosition() + 1);
    // This counts bytes, so a two-byte character counts as two when DrawStatusLine multiplies by
    // the character width.
    const int characters = static_cast<int>(text.size());
    text += ' ';
    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    DrawStatusText(border + V().statusRect.xLeft + kStatusMargin, text);
    return characters;
}

void DrawStatusLine()
{
    if (g_editor.windows.framePs == NULLHANDLE || g_editor.text.buffer == nullptr) {
        return;
    }
    const char* version = g_editor.versionText ? g_editor.versionText : "";
    // A negative percentage means no progress is to be shown, and the version text appears
    // instead.
    const std::string progress = V().indexedPercent < 0
                                     ? std::string()
                                     : IndexingProgressText(V().indexedPercent, std::strlen(version));
    const std::string modes = StatusModeText(g_editor.flags, g_editor.text.documentModified,
                                             progress.empty() ? version : progress.c_str());
    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
    // The mode part starts after the position part's closing space: the
    // position part is redrawn alone on every cursor move, space included.
    const int characters = DrawStatusPosition() + 1;
    // A position part of 7 bytes and its space make 8 characters; at a width of 8 the modes start
    // 64 to the right of the position part.
    const LONG x = border + V().statusRect.xLeft + kStatusMargin +
                   characters * g_editor.appearance.statusCharWidth;
    DrawStatusText(x, modes);
}

std::string LineNumberText(std::int32_t lineNumber)
{
    char text[16];
    std::snprintf(text, sizeof text, "%4d%c", lineNumber, kLineNumberSeparator);
    // From 10000 on the number fills all five columns and the separator goes.
    return std::string(text, 5);
}

void DrawLineNumbers()
{
    if (g_editor.windows.framePs == NULLHANDLE) {
        return;
    }
    // Selected once for the whole column, since DrawLineNumberAt sets no character set.
    GpiSetCharSet(g_editor.windows.framePs, 1);
    const int rows = PaintedRows();
    for (int row = 0; row < rows; ++row) {
        DrawLineNumberAt(row);
    }
}

// Moves the column's pixels by `rows`, up when positive, and draws the numbers of the rows this
// uncovers. The numbers are computed from topLine, so it must hold the new position before the
// call.
void ScrollLineNumbers(int rows)
{
    const HPS ps = g_editor.windows.framePs;
    if (ps == NULLHANDLE || rows == 0) {
        return;
    }
    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    RECTL work = V().lineNumberRect;
    work.xLeft += border + kStatusMargin;
    work.xRight -= border;
    const int count = std::abs(rows);
    if (count < V().visibleRows) {
        WinScrollWindow(g_editor.windows.frame, 0, static_cast<LONG>(V().cellHeight) * rows, &work,
                        &V().lineNumberRect, NULLHANDLE, nullptr, 0);
    }
    // With 20 visible rows, a move of 3 uncovers rows 18 to 20 at the bottom, the last being the
    // partial row; a move of -3 uncovers rows 0 to 2 at the top.
    const int first = rows > 0 ? V().visibleRows - count + 1 : 0;
    for (int row = std::max(first, 0); row < std::max(first, 0) + count && row <= V().visibleRows; ++row) {
        DrawLineNumberAt(row);
    }
    if (rows > 0) {
        RECTL partial = work;
        // The strip just below the partial row's number gets no text, so it is filled instead, for
        // one cell height at most and never past the column's bottom.
        partial.yTop = LineNumberBaseline(V().visibleRows) - g_editor.appearance.statusDescent;
        partial.yBottom = std::max<LONG>(V().lineNumberRect.yBottom, partial.yTop - static_cast<LONG>(V().cellHeight));
        WinFillRect(ps, &partial, SYSCLR_WINDOW);
    }
}

void DrawMarkedText(const POINTL& at, int count, const char* bytes)
{
    // The colours of the rest of the row come back afterwards.
    const LONG foreground = GpiQueryColor(EditPs());
    const LONG background = GpiQueryBackColor(EditPs());
    SetColors(CLR_WHITE, CLR_BLACK);
    GpiCharStringAt(EditPs(), &at, count, bytes);
    // On the cursor's row in PaintMarkRows this brings back red, so the text after the mark stays
    // in the current line's colour.
    SetColors(foreground, background);
}

void PaintMarkRows(int first, int last)
{
    // The rows are drawn from the text and the cursor's line is checked out
    // again afterwards: what was typed on it must be in the text first.
    CommitLine();
    MarkState& mark = g_editor.mark;
    // The mark's end follows the cursor while its anchor stays. The ends are put in order on local
    // copies below, so the anchor is kept even when the cursor stands before it.
    mark.endLine = CurrentLineIndex();
    mark.endColumn = CursorBytePosition();
    std::int32_t startLine = mark.anchorLine;
    std::int32_t startColumn = mark.anchorColumn;
    std::int32_t endLine = mark.endLine;
    std::int32_t endColumn = mark.endColumn;
    if (endLine < startLine || (endLine == startLine && endColumn < startColumn)) {
        std::swap(startLine, endLine);
        std::swap(startColumn, endColumn);
    }
    const bool box = g_editor.flags.boxMode;
    if (box && endColumn < startColumn) {
        std::swap(startColumn, endColumn);
    }
    const std::int32_t count = g_editor.text.lines->count.load();
    for (int row = std::max(first, 0); row <= last; ++row) {
        const std::int32_t line = V().topLine + row;
        // The line with index `count` is the open line after the last entry and is still handled;
        // beyond it there is nothing to draw.
        if (line > count) {
            break;
        }
        const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, line);
        const std::string_view text = entry ? EntryText(*entry) : std::string_view();
        const int length = static_cast<int>(text.size());
        const POINTL start{RowStartX(), RowBaseline(row)};
        // What is not marked keeps the row's colour: the cursor's row is
        // the current line, drawn red as everywhere else.
        SetColors(row == V().cursorRow ? CLR_RED : V().textColor, V().backColor);
        if (line < startLine || line > endLine) {
            GpiCharStringAt(EditPs(), &start, length, text.data());
        } else if (box || startLine == endLine) {
            // An empty range, or one that starts behind the line's end, marks nothing, so the line
            // is drawn plain.
            if (startColumn == endColumn || startColumn >= length) {
                GpiCharStringAt(EditPs(), &start, length, text.data());
            } else {
                DrawWithHighlight(text, row, startColumn, endColumn);
            }
        } else if (line == startLine && length > 0 && startColumn < length) {
            DrawWithHighlight(text, row, startColumn, length);
        } else if (line == endLine && endColumn > 0) {
            DrawWithHighlight(text, row, 0, endColumn);
        } else if (line == startLine || line == endLine) {
            // Nothing of it is marked, but it may have been a moment ago.
            GpiCharStringAt(EditPs(), &start, length, text.data());
        } else {
            DrawWithHighlight(text, row, 0, length);
        }
    }
    RestoreTextColors();
    CheckOutLine(CurrentLineIndex());
    // The positions are computed last because they have to match the line just checked out.
    ComputeCharPositions();
}

// Draws the string over the line without changing the line buffer, which is why the covered text
// can be brought back from it. The length of the previous string decides how many cells need that.
void ShowInlineConversion(const char* text, int length, int cursorOffset, ULONG cursorStyle)
{
    RemoveTextCursor();
    const int previous = V().inlinePreviousLength;
    int start = CursorBytePosition();
    if (length > 0) {
        // The additional entry is the position after the last byte; it serves as the string's
        // right edge and as the place of a cursor at its end.
        std::vector<POINTL> local(static_cast<std::size_t>(length) + 1);
        auto measure = [&] {
            GpiQueryCharStringPosAt(EditPs(), &g_editor.charPositions[start], 0, length, text,
                                    nullptr, local.data());
        };
        measure();
        bool moved = false;
        // Scroll until the string's end fits, but never past the line start.
        while (local[static_cast<std::size_t>(length)].x > V().editRect.xRight && V().cursorColumn > 0 &&
               start > 0) {
            --V().cursorColumn;
            ++V().leftColumn;
            --start;
            // Character positions depend on the left column, so they and the string's own
            // positions are taken again before the loop tests the right edge.
            ComputeCharPositions();
            measure();
            moved = true;
        }
        if (moved) {
            ScrollViewHorizontally();
            SettleCursor();
            // Scrolling and settling can change the cursor's position, so the start and the
            // measured positions from the loop are replaced before drawing.
            start = CursorBytePosition();
            measure();
        }
        SetColors(CLR_BLACK, CLR_CYAN);
        GpiCharStringAt(EditPs(), &local[0], length, text);
        RestoreTextColors();
        if (previous > length) {
            const POINTL& from = local[static_cast<std::size_t>(length)];
            // When the string shrinks from 10 bytes to 6, the 4 bytes of the line behind it are
            // drawn again. The limit keeps the reading within the 256 bytes of the line.
            const int tail = std::min(previous - length, kRowBytes - (start + length));
            if (tail > 0) {
                GpiCharStringAt(EditPs(), &from, tail, g_editor.text.buffer->data + start + length);
            }
        }
        // Clamped because the offset is an index into the measured positions, whose last entry is
        // `length`.
        const int offset = std::clamp(cursorOffset, 0, length);
        V().cursorYOffset = static_cast<std::int16_t>(V().cellHeight * V().cursorRow);
        WinCreateCursor(g_editor.windows.edit, local[static_cast<std::size_t>(offset)].x,
                        V().editRect.yTop - static_cast<LONG>(V().cellHeight) - V().cursorYOffset, 0,
                        static_cast<LONG>(V().cellHeight), cursorStyle, nullptr);
    } else {
        // With nothing shown before there is nothing to remove, and only the cursor is created
        // again.
        if (previous > 0) {
            SettleCursor();
            const int tail = std::min(previous, kRowBytes - start);
            GpiCharStringAt(EditPs(), &g_editor.charPositions[start], tail, g_editor.text.buffer->data + start);
            // The whole line follows in red, since the tail was drawn in the colours that happened
            // to be set.
            DrawCurrentLineHighlighted();
        }
        WinCreateCursor(g_editor.windows.edit, V().cursorX,
                        V().editRect.yTop - static_cast<LONG>(V().cellHeight) - V().cursorYOffset, 0,
                        static_cast<LONG>(V().cellHeight), CURSOR_FLASH, nullptr);
    }
    WinShowCursor(g_editor.windows.edit, TRUE);
    // The next call needs this to know how many cells the string covered.
    V().inlinePreviousLength = length;
}
