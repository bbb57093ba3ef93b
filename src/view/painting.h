// Painting of the view: every row of the edit window, the current line in
// its own colour, the marked area, the input method's unconfirmed string,
// the line-number column and the status line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct EditorFlags;

// Repaints every row from the text, checks the current line out again and
// redraws the status line.
void RepaintView();
// One row from its line entry, as the full repaint draws it.
void DrawTextRow(int row);
// Clears the band between the window's top and the first row's ascent,
// which no row draws but a vertical scroll moves pixels into.
void ClearAboveFirstRow();
// The line buffer's bytes at the current row in the colours set now.
void DrawCurrentLine(int length);
// The current line in the current-line colour (red on the background).
void DrawCurrentLineHighlighted();

// The status line's two parts; DrawStatusPosition answers the characters it
// drew.
int DrawStatusPosition();
void DrawStatusLine();
std::string StatusPositionText(bool lineNumbersShown, std::int32_t line, std::int32_t lineCount,
                               std::int32_t column);
std::string StatusModeText(const EditorFlags& flags, bool modified, const char* versionText);
// What stands in the version text's place while a large text is indexed:
// "読込中" and the share, padded to the version text's width.
std::string IndexingProgressText(int percent, std::size_t width);

// The line-number column.
std::string LineNumberText(std::int32_t lineNumber);
void DrawLineNumbers();
void ScrollLineNumbers(int rows);

// Rows first..last with the marked area highlighted.
void PaintMarkRows(int first, int last);
void DrawMarkedText(const POINTL& at, int count, const char* bytes);

// The input method's unconfirmed string at the cursor (length 0: remove it).
void ShowInlineConversion(const char* text, int length, int cursorOffset, ULONG cursorStyle);
