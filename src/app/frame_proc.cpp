// The frame subclass: the standard layout with a status strip at the bottom
// and, when shown, a line-number column left of the text and the toolbar
// row under the menu bar; the standard procedure stays in the frame's
// QWL_USER word.
#include <algorithm>

#include "core/editor_state.h"
#include "app/window_procs.h"
#include "platform/gpi.h"
#include "platform/win.h"
#include "view/painting.h"
#include "view/view_geometry.h"

namespace {

MRESULT Standard(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto previous = reinterpret_cast<PFNWP>(WinQueryWindowULong(hwnd, QWL_USER));
    return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The status strip's height: the status font's height and a margin.
LONG StatusStripHeight() { return g_editor.appearance.statusHeight + 3; }

LONG LineNumberWidth()
{
    return g_editor.flags.showLineNumbers ? static_cast<LONG>(g_editor.view.cellWidth) * 5 + 1 : 0;
}

ULONG ControlId(HWND hwnd)
{
    for (ULONG id : {FID_CLIENT, FID_HORZSCROLL, FID_VERTSCROLL, FID_MENU}) {
        if (WinWindowFromID(g_editor.windows.frame, id) == hwnd) {
            return id;
        }
    }
    return 0;
}

// Remembers where the status strip and the line-number column lie.
void TakeFrameAreas(const SWP* client)
{
    RECTL frame{};
    WinQueryWindowRect(g_editor.windows.frame, &frame);
    const LONG strip = StatusStripHeight() + 2;
    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    ViewState& v = g_editor.view;
    v.statusRect = RECTL{frame.xLeft, frame.yBottom, frame.xRight, frame.yBottom + strip};
    v.lineNumberWidth = LineNumberWidth();
    const LONG textTop = client ? client->y + client->cy : frame.yTop;
    v.lineNumberRect = RECTL{frame.xLeft, v.statusRect.yTop, frame.xLeft + v.lineNumberWidth + border, textTop};
}

bool ToolbarInLayout() { return g_editor.flags.toolbarShown && g_editor.windows.toolbarMenu != NULLHANDLE; }

// The toolbar row's place: under the menu bar, or where the menu bar would
// be when that is hidden, as wide as it; its height is the row's own answer.
SWP ToolbarPlace(HWND frame, const SWP* menu, LONG menuHiddenHeight)
{
    RECTL frameRect{};
    WinQueryWindowRect(frame, &frameRect);
    SWP place{};
    place.hwnd = g_editor.windows.toolbarMenu;
    place.fl = SWP_SIZE | SWP_MOVE | SWP_SHOW;
    place.x = menu ? menu->x : frameRect.xLeft;
    place.cx = menu ? menu->cx : frameRect.xRight - frameRect.xLeft;
    WinSendMsg(place.hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&place), 0);
    const LONG top = menu ? menu->y + menuHiddenHeight : frameRect.yTop;
    place.y = top - place.cy;
    return place;
}

ULONG FormatFrame(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const auto count = static_cast<ULONG>(Standard(hwnd, WM_FORMATFRAME, mp1, mp2));
    auto* swps = static_cast<SWP*>(PVOIDFROMMP(mp1));
    const LONG lift = StatusStripHeight() + 2;
    const LONG numbers = LineNumberWidth();
    LONG menuHeight = 0;
    SWP* client = nullptr;
    const SWP* menu = nullptr;
    for (ULONG i = 0; i < count; ++i) {
        SWP& swp = swps[i];
        switch (ControlId(swp.hwnd)) {
        case FID_CLIENT:
            client = &swp;
            swp.y += lift;
            swp.cy = std::max<LONG>(0, swp.cy - lift);
            swp.x += numbers;
            swp.cx = std::max<LONG>(0, swp.cx - numbers);
            break;
        case FID_HORZSCROLL:
            swp.y += lift;
            swp.x += numbers;
            swp.cx = std::max<LONG>(0, swp.cx - numbers);
            break;
        case FID_VERTSCROLL:
            swp.y += lift;
            swp.cy = std::max<LONG>(0, swp.cy - lift);
            break;
        case FID_MENU:
            menu = &swp;
            if (!g_editor.flags.menuBarShown) {
                menuHeight = swp.cy;
                swp.cy = 0;
            }
            break;
        default:
            break;
        }
    }
    if (menuHeight > 0) {
        // A hidden menu bar gives its height to the text and the vertical bar.
        for (ULONG i = 0; i < count; ++i) {
            const ULONG id = ControlId(swps[i].hwnd);
            if (id == FID_CLIENT || id == FID_VERTSCROLL) {
                swps[i].cy += menuHeight;
            }
        }
    }
    ULONG placed = count;
    if (ToolbarInLayout()) {
        const SWP toolbar = ToolbarPlace(hwnd, menu, menuHeight);
        for (ULONG i = 0; i < count; ++i) {
            const ULONG id = ControlId(swps[i].hwnd);
            if (id == FID_CLIENT || id == FID_VERTSCROLL) {
                swps[i].cy = std::max<LONG>(0, swps[i].cy - toolbar.cy);
            }
        }
        swps[placed++] = toolbar;
    } else if (g_editor.windows.toolbarMenu != NULLHANDLE) {
        WinShowWindow(g_editor.windows.toolbarMenu, FALSE);
    }
    TakeFrameAreas(client);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return placed;
}

void PaintFrame(HWND hwnd)
{
    SWP client{};
    TakeFrameAreas(WinQueryWindowPos(g_editor.windows.client, &client) ? &client : nullptr);
    if (g_editor.windows.edit != NULLHANDLE && g_editor.view.cellHeight > 0) {
        TakeEditMetrics();
    }
    const HPS ps = g_editor.windows.framePs;
    WinFillRect(ps, &g_editor.view.statusRect, SYSCLR_WINDOW);
    DrawStatusLine();
    if (g_editor.flags.showLineNumbers) {
        WinFillRect(ps, &g_editor.view.lineNumberRect, SYSCLR_WINDOW);
        DrawLineNumbers();
    }
    Standard(hwnd, WM_PAINT, 0, 0);
}

}  // namespace

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_QUERYFRAMECTLCOUNT:
        return Standard(hwnd, msg, mp1, mp2) + (ToolbarInLayout() ? 1 : 0);
    case WM_FORMATFRAME:
        return FormatFrame(hwnd, mp1, mp2);
    case WM_PAINT:
        PaintFrame(hwnd);
        return 0;
    default:
        return Standard(hwnd, msg, mp1, mp2);
    }
}
