/*
 * Loads a string into a buffer of `limit` bytes, then shrinks it to the length the call reports.
 */
#include "core/resource_strings.h"

#include "core/editor_state.h"
#include "platform/win.h"

std::string LoadResourceString(ULONG id, LONG limit)
{
    std::string text(static_cast<std::size_t>(limit), '\0');
    const LONG length = WinLoadString(g_editor.windows.hab, NULLHANDLE, id, limit, text.data());
    text.resize(static_cast<std::size_t>(length));
    return text;
}
