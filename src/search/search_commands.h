// The commands that work on the search history without the dialog.
#pragma once

// 130: from the next word on, the cursor goes to the next match of the
// newest search string, through the following lines; at the end of the text
// without one, it stays where the word moves left it.  Nothing without a
// history.
void RepeatSearch();
// 150: the word under the cursor joins the history and the search dialog
// opens (or, when open, searches for it).
void RegisterSearchString();
// 151: the history leaves memory; its file stays.
void ClearSearchStrings();
