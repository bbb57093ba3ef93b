// Clipboard text as the editor builds and reads it: CP932 rows joined by
// CR LF, handed to the clipboard as zero-terminated text for other programs
// and in the editor's own form, which keeps every byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct MarkArea;

// The marked text, a row per line of the area; no line end after the last
// row.  Box rows are not padded.
std::string MarkedText(const MarkArea& area, bool box);

// Puts `text` on the clipboard in both forms.  False when the clipboard
// could not be opened (silently), or after "MemError" / "ClipBordError".
bool PutOnClipboard(std::string_view text);

// Text split into lines: CR LF, LF CR, a lone CR and a lone LF each end one
// line; every other byte is a line byte.  Text ending in a line end has an
// empty last line.  Empty text gives no lines.
std::vector<std::string> SplitTextLines(std::string_view text);
// The same for CF_TEXT, where a zero byte ends the text.
std::vector<std::string> SplitClipboardLines(std::string_view text);

struct ClipboardLines {
    bool held = false;         // the clipboard held text
    bool substituted = false;  // characters of another program's text were replaced
    std::vector<std::string> lines;  // at least one when held
};
// The clipboard's lines: the editor's own form when it is there, else the
// text, converted.
ClipboardLines ReadClipboardLines();

// The rows a list dialog copies: "<file name> <item>" (the name and its space
// only when the text has a name), each item cut to 255 bytes, each row ended
// by CR LF.
std::string ListRowsText(std::string_view fileName, const std::vector<std::string>& items);
// Puts those rows on the clipboard; nothing happens for an empty list, and
// failures are silent.
void CopyListToClipboard(std::string_view fileName, const std::vector<std::string>& items);
