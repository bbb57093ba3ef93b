/*
 * Brings a file up at a line and column. A copy already editing it gets a posted message, which is
 * not waited for; only when there is none does a new copy start.
 */
#include "search/open_at.h"

#include "core/user_messages.h"
#include "core/whole_file.h"
#include "platform/dos.h"
#include "platform/win.h"
#include "search/copy_finder.h"
#include "search/new_copy.h"

void OpenAt(const std::string& path, std::int32_t line, std::int32_t column)
{
    if (!IsReadableFile(path)) {
        return;
    }
    if (const HWND copy = FindCopyEditing(path); copy != NULLHANDLE) {
        WinPostMsg(copy, UM_GOTOPOSITION, MPFROMLONG(static_cast<ULONG>(line)),
                   MPFROMLONG(static_cast<ULONG>(column)));
        return;
    }
    StartNewCopy(path, line, column);
}
