// The view follows the text store: the status line, the scroll bars, the
// jump list and the shown text change with every change the store reports.
#pragma once

// Registers the view's handlers for the store's events; called once at
// start-up, before the first text is loaded.
void ListenToTextStore();
