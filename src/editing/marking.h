// Starting, extending and dropping the mark.
#pragma once

// Anchor and end at the cursor, the column clamped to the line as the user
// sees it (the line buffer is committed first); the status line shows it.
void StartMark();
// The end follows the cursor (a mark is started when none exists).
void ExtendMark();
// Drops the mark and repaints the text without the highlight.
void ReleaseMark();
