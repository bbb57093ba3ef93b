/*
 * Holds the store's recursive mutex and counts the holds of each thread, so that a report made
 * under the lock is queued for that thread and shown when its outermost guard ends.
 */
#include "store/text_store_lock.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "platform/win.h"

namespace {

std::recursive_mutex g_textStoreMutex;
thread_local int t_holdDepth = 0;
thread_local std::vector<std::function<void()>> t_pendingReports;

void Report(std::function<void()> show)
{
    if (t_holdDepth > 0) {
        t_pendingReports.push_back(std::move(show));
    } else {
        show();
    }
}

}  // namespace

TextStoreGuard::TextStoreGuard()
{
    g_textStoreMutex.lock();
    ++t_holdDepth;
}

TextStoreGuard::~TextStoreGuard()
{
    --t_holdDepth;
    g_textStoreMutex.unlock();
    if (t_holdDepth == 0 && !t_pendingReports.empty()) {
        // The queue is emptied before the first box, so a guard taken while one is shown does not
        // show the same reports again.
        const auto reports = std::exchange(t_pendingReports, {});
        for (const auto& show : reports) {
            show();
        }
    }
}

void ReportMessage(ULONG id)
{
    Report([id] { ShowMessageBox(HWND_DESKTOP, id, MB_ERROR, false); });
}

void ReportDiagnostic(std::string text)
{
    Report([text = std::move(text)] { ShowDebugBox(text.c_str()); });
}
