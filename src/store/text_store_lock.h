// The one lock of the text store.  Every change of the line index, the line
// buffer commit and every reader that looks at entries while another thread
// may append hold it.  It is recursive, so an operation may call others that
// take it as well; the memory pool's own mutex always nests inside it.
#pragma once

#include <string>

#include "platform/types.h"

class TextStoreGuard {
public:
    TextStoreGuard();
    ~TextStoreGuard();
    TextStoreGuard(const TextStoreGuard&) = delete;
    TextStoreGuard& operator=(const TextStoreGuard&) = delete;
};

// Boxes of the text store.  A box runs a message loop, so while the calling
// thread holds the lock the box waits until it lets go; otherwise it is
// shown at once.
void ReportMessage(ULONG id);           // a message-table text, error style
void ReportDiagnostic(std::string text);  // the plain diagnostic box
