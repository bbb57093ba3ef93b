/*
 * Shows the input method's unconfirmed text at the cursor by standing in for the window procedure
 * of the frame's input-method area. Switching on takes the buffer first and then installs the
 * procedure; switching off undoes both in the opposite order. While installed, the procedure
 * copies each preedit string into the buffer and has it drawn, and hands other messages to the
 * procedure that was there before.
 */
#include "view/inline_conversion.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "platform/input_method.h"
#include "platform/win.h"
#include "store/memory_pool.h"
#include "view/painting.h"

namespace {

constexpr std::uint32_t kInlineBufferSize = 256;

EditWindowState& E() { return g_editor.editWindow; }

HWND InputMethodArea() { return WinWindowFromID(g_editor.windows.frame, FID_DBE_PECIC); }

}  // namespace

void ToggleInlineConversion()
{
    EditorFlags& flags = g_editor.flags;
    const HWND area = InputMethodArea();
    if (!flags.inlineConversion) {
        E().inlineBuffer = static_cast<char*>(PoolAlloc(kInlineBufferSize));
        if (E().inlineBuffer == nullptr || area == NULLHANDLE) {
            return;
        }
        E().inlineBuffer[0] = '\0';
        // The procedure replaced here is kept, because PecicProc forwards to it and switching off
        // puts it back.
        E().pecicPrevious = WinSubclassWindow(area, PecicProc);
        flags.inlineConversion = true;
        return;
    }
    if (E().pecicPrevious) {
        WinSubclassWindow(area, E().pecicPrevious);
        E().pecicPrevious = nullptr;
    }
    if (E().inlineBuffer) {
        PoolFree(E().inlineBuffer);
        E().inlineBuffer = nullptr;
    }
    flags.inlineConversion = false;
}

MRESULT PecicProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto* data = static_cast<const PreeditControlData*>(PVOIDFROMMP(mp1));
    if (msg == WM_SETWINDOWPARAMS && data != nullptr && data->code == kPreeditControlCode &&
        E().inlineBuffer != nullptr) {
        // The text is taken with its length checked against the buffer.
        const auto length = std::min<ULONG>(data->length, kInlineBufferSize - 1);
        // An empty string skips only the copy: the drawing call still runs, and length 0 makes it
        // remove what was shown.
        if (length > 0 && data->text != nullptr) {
            std::memcpy(E().inlineBuffer, data->text, length);
        }
        // The length is at most 255, so the terminator stays within the 256 bytes.
        E().inlineBuffer[length] = '\0';
        E().inlineCursorOffset = data->cursorOffset;
        E().inlineCursorStyle = data->cursorStyle;
        ShowInlineConversion(E().inlineBuffer, static_cast<int>(length),
                             static_cast<int>(data->cursorOffset), data->cursorStyle);
        return 1;
    }
    return E().pecicPrevious ? E().pecicPrevious(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}
