/*
 * Keeps one set of handlers and passes each event to its handler directly, so a raise returns only
 * after the handler has. Registering replaces the whole set: a handler left null in a later call
 * is no longer told.
 */
#include "store/text_events.h"

namespace {

TextEventHandlers g_handlers;

}  // namespace

void SetTextEventHandlers(const TextEventHandlers& handlers) { g_handlers = handlers; }

void RaiseModifiedChanged()
{
    if (g_handlers.modifiedChanged != nullptr) {
        g_handlers.modifiedChanged();
    }
}

void RaiseLineCountChanged()
{
    if (g_handlers.lineCountChanged != nullptr) {
        g_handlers.lineCountChanged();
    }
}

void RaiseLineCommitted(std::int32_t line)
{
    if (g_handlers.lineCommitted != nullptr) {
        g_handlers.lineCommitted(line);
    }
}

void RaiseTextReplaced(HWND invalidated)
{
    if (g_handlers.textReplaced != nullptr) {
        g_handlers.textReplaced(invalidated);
    }
}

void RaiseIndexingProgress(int percent)
{
    if (g_handlers.indexingProgress != nullptr) {
        g_handlers.indexingProgress(percent);
    }
}
