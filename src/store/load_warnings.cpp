/*
 * Takes the report of one indexer run and shows up to two message boxes, cut lines before left-out
 * bytes, each only for a count above zero.
 */
#include "store/load_warnings.h"

#include <array>
#include <cstdio>

#include "core/editor_state.h"
#include "platform/win.h"
#include "store/indexer.h"

namespace {

constexpr ULONG kLinesCutMessage = 31;
constexpr ULONG kBytesLeftOutMessage = 32;
constexpr ULONG kMessageBoxWindowId = 2101;
constexpr LONG kMessageSize = 256;

// A message of the table with one number formatted into it.
void ShowCount(ULONG id, long count)
{
    std::array<char, kMessageSize> format{};
    // A length of zero means the text could not be loaded, so an alarm sounds in place of the box.
    if (WinLoadMessage(g_editor.windows.hab, NULLHANDLE, id, kMessageSize, format.data()) == 0) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return;
    }
    std::array<char, kMessageSize + 32> text{};
    // The loaded text is itself the format, so it must hold one conversion for a long, such as
    // %ld.
    std::snprintf(text.data(), text.size(), format.data(), count);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.data(), nullptr, kMessageBoxWindowId,
                  MB_WARNING);
}

}  // namespace

void ShowLoadWarnings(std::uint32_t run)
{
    const std::optional<IndexerReport> report = TakeIndexerWarnings(run);
    if (!report) {
        return;
    }
    if (report->linesCut > 0) {
        ShowCount(kLinesCutMessage, report->linesCut);
    }
    if (report->bytesLeftOut > 0) {
        ShowCount(kBytesLeftOutMessage, static_cast<long>(report->bytesLeftOut));
    }
}
