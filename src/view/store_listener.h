// The view follows the text store: the status line, the scroll bars, the
// jump list and the shown text change with every change the store reports.
#pragma once

// Registers the view's handlers for the store's events; called once at
// start-up, before the first text is loaded.
void ListenToTextStore();

// True while the share of a large text being indexed is shown (the pointer
// over the text is the wait pointer meanwhile).
bool IndexingProgressShown();
