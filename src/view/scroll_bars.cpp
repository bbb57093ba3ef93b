/*
 * Converts lines and columns to 16-bit scroll bar positions and back through two shared scales.
 * Refreshing or resetting computes the scales and sets range, slider and thumb of both bars; this
 * has to happen before the sync functions are used, because a scale still at 0 turns every
 * position into 0. The sync functions move one slider and then repaint the view.
 */
#include "view/scroll_bars.h"

#include <algorithm>

#include "core/editor_state.h"
#include "platform/win.h"
#include "store/line_index.h"
#include "view/painting.h"

namespace {

constexpr float kVerticalNumerator = 32767.0f;
constexpr int kRefreshedHorizontalNumerator = 32766;
constexpr int kResetHorizontalNumerator = 32767;
constexpr int kHorizontalLineStep = kRefreshedHorizontalNumerator / 200;  // 163
constexpr int kHorizontalThumb = 4095;
constexpr int kLongestLine = 256;

struct Scales {
    float vertical = 0.0f;
    float horizontal = 0.0f;
};

Scales g_scales;

std::int32_t LineCount()
{
    return g_editor.text.lines ? g_editor.text.lines->count.load() : 0;
}

void SetBar(HWND bar, std::uint16_t position, std::uint16_t first, std::uint16_t last)
{
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(position), MPFROM2SHORT(first, last));
}

void SetThumb(HWND bar, std::uint16_t visible, std::uint16_t total)
{
    WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(visible, total), 0);
}

void SetUpBars(int horizontalNumerator, std::uint16_t horizontalPosition)
{
    const ViewState& v = g_editor.view;
    const WindowHandles& w = g_editor.windows;
    if (w.vertScroll == NULLHANDLE || w.horzScroll == NULLHANDLE) {
        return;
    }
    // Never less than the visible rows, so a text shorter than the window gives a range end of 0
    // instead of a negative one. With 100 lines and 25 rows the scale is 327.67, the last position
    // 24575 and the thumb 8191.
    const std::int32_t m = std::max<std::int32_t>(LineCount(), v.visibleRows);
    g_scales.vertical = VerticalScale(LineCount(), v.visibleRows);
    g_scales.horizontal = HorizontalScale(horizontalNumerator, v.visibleColumns);
    SetBar(w.horzScroll, horizontalPosition, 1, static_cast<std::uint16_t>(horizontalNumerator));
    SetBar(w.vertScroll, ToBarPosition(v.topLine, g_scales.vertical), 1,
           ToBarPosition(m - v.visibleRows, g_scales.vertical));
    // The thumb is rounded down to a multiple of the alignment: 8 turns 4095 into 4088. The lower
    // limit of 1 avoids a division by zero.
    const LONG align = std::max<LONG>(w.byteAlignX, 1);
    SetThumb(w.horzScroll, static_cast<std::uint16_t>(kHorizontalThumb / align * align),
             static_cast<std::uint16_t>(horizontalNumerator));
    SetThumb(w.vertScroll, ToBarPosition(v.visibleRows, g_scales.vertical),
             ToBarPosition(m, g_scales.vertical));
}

}  // namespace

float VerticalScale(std::int32_t lineCount, int visibleRows)
{
    // The 1 keeps the divisor above zero for an empty text in a window without visible rows.
    const std::int32_t m = std::max<std::int32_t>({lineCount, visibleRows, 1});
    return kVerticalNumerator / static_cast<float>(m);
}

float HorizontalScale(int numerator, int visibleColumns)
{
    // The scale covers at least 256 columns, and more only when the window itself is wider.
    const int w = std::max(kLongestLine, visibleColumns);
    return static_cast<float>(numerator) / static_cast<float>(w);
}

std::uint16_t ToBarPosition(std::int32_t value, float scale)
{
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(static_cast<float>(value) * scale));
}

std::int32_t FromBarPosition(std::uint16_t position, float scale)
{
    // A scale not yet computed is 0 and answers 0 instead of dividing.
    return scale > 0.0f ? static_cast<std::int32_t>(static_cast<float>(position) / scale) : 0;
}

float CurrentVerticalScale() { return g_scales.vertical; }
float CurrentHorizontalScale() { return g_scales.horizontal; }

void RefreshScrollBars()
{
    SetUpBars(kRefreshedHorizontalNumerator,
              static_cast<std::uint16_t>(g_editor.view.leftColumn * kHorizontalLineStep));
}

void ResetScrollBars() { SetUpBars(kResetHorizontalNumerator, 0); }

// Only the slider moves; range and thumb stay as last set up. Both the slider and the repaint read
// topLine, so it must be changed before the call.
void SyncVerticalBar()
{
    WinSendMsg(g_editor.windows.vertScroll, SBM_SETPOS,
               MPFROMSHORT(ToBarPosition(g_editor.view.topLine, g_scales.vertical)), 0);
    RepaintView();
}

void SyncHorizontalBar()
{
    WinSendMsg(g_editor.windows.horzScroll, SBM_SETPOS,
               MPFROMSHORT(ToBarPosition(g_editor.view.leftColumn, g_scales.horizontal)), 0);
    RepaintView();
}
