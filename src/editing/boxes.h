// The box variants of delete and paste: columns of consecutive lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MarkArea;

// Removes the area's columns from every line of it (the lines stay).  Esc
// stops it between lines.
void DeleteBoxColumns(const MarkArea& area);

struct PastePlace {
    std::int32_t line = 0;
    std::int32_t column = 0;
};

// Pastes `rows` as a box at byte column `column` from line `line` down, in
// insert or overwrite mode; empty rows leave their line alone.  Stops with
// message 30 at a row that would pass the last line or make a line longer
// than 255 bytes (the rows before it stay).  Answers where the cursor goes.
PastePlace PasteBox(const std::vector<std::string>& rows, std::int32_t line, std::int32_t column,
                    bool insert);
