// Keyword help (153): the word under the cursor is looked up in the keyword
// index, found along BOOKSHELF (or beside the program when BOOKSHELF is not
// set), and the help viewer starts with the index's command and the word;
// the editor does not wait for it.  Every failure ends silently.
#pragma once

void KeywordHelp();
