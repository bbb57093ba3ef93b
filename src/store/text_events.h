// What the text store tells the layers above it.  The store raises these
// events; the view registers its handlers at start-up, so the store never
// calls the view and can run without one (a handler left unset does
// nothing).  Raised on the window thread, outside the text-store lock.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct TextEventHandlers {
    // The text went from unmodified to modified.
    void (*modifiedChanged)() = nullptr;
    // Lines were inserted into the text.
    void (*lineCountChanged)() = nullptr;
    // Line `line` took a new text from the line buffer.
    void (*lineCommitted)(std::int32_t line) = nullptr;
    // A new text stands in the store (loaded, reloaded or cleared) and is to
    // be shown from its top; `invalidated` is the window to draw again.
    void (*textReplaced)(HWND invalidated) = nullptr;
    // The background indexer has cut `percent` hundredths of a large text
    // into lines; kIndexingEnded once it has stopped.
    void (*indexingProgress)(int percent) = nullptr;
};

inline constexpr int kIndexingEnded = -1;

void SetTextEventHandlers(const TextEventHandlers& handlers);

void RaiseModifiedChanged();
void RaiseLineCountChanged();
void RaiseLineCommitted(std::int32_t line);
void RaiseTextReplaced(HWND invalidated);
void RaiseIndexingProgress(int percent);
