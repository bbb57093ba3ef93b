// Anchor block and message queue: constructing and ending the Qt
// application, and pumping it for the queue.
#include "platform/windows/application.h"
#include "platform/windows/lasting.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/copies/copy_socket.h"
#include "platform/dos.h"
#include "platform/system/exit_list_internal.h"
#include "platform/testing/test_hooks.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

constexpr HAB kAnchorBlock = 1;
constexpr HMQ kMessageQueue = 1;

struct AppState {
    int argc = 1;
    std::string programName = "tqe";
    std::array<char*, 2> argv{};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QSocketNotifier> signalNotifier;
    bool signalPending = false;
    bool queueCreated = false;
};

AppState& S()
{
    return layer::Lasting<AppState>();
}

// Qt aborts when it cannot reach a display; answer failure instead.
bool DisplayReachable()
{
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") ||
           std::getenv("WAYLAND_DISPLAY");
}

// Qt's own texts (the entry fields' context menu and the like) in Japanese,
// as everything else the program shows; English where the translation is
// not installed.
void InstallQtJapaneseTexts()
{
    auto* translator = new QTranslator(S().app.get());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void KeepProgramName(const char* name)
{
    if (name != nullptr && *name != '\0') {
        S().programName = name;
    }
}

bool PumpQt(bool wait)
{
    if (!S().app) {
        return false;
    }
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    return true;
}

void TakePendingSignal()
{
    if (!S().signalPending) {
        return;
    }
    S().signalPending = false;
    const int signal = ExitListTakeSignal();
    if (signal > 0) {
        DosExit(EXIT_PROCESS, 128 + signal);
    }
    if (S().signalNotifier) {
        S().signalNotifier->setEnabled(true);
    }
}

}  // namespace layer

HAB WinInitialize(ULONG /*options*/)
{
    using layer::S;
    if (S().app) {
        return layer::kAnchorBlock;
    }
    if (!layer::DisplayReachable()) {
        return NULLHANDLE;
    }
    S().argc = 1;
    S().argv = {S().programName.data(), nullptr};
    S().app = std::make_unique<QApplication>(S().argc, S().argv.data());
    QApplication::setQuitOnLastWindowClosed(false);
    layer::InstallQtJapaneseTexts();
    const int signalFd = ExitListSignalFd();
    if (signalFd >= 0) {
        S().signalNotifier = std::make_unique<QSocketNotifier>(signalFd, QSocketNotifier::Read);
        QObject::connect(S().signalNotifier.get(), &QSocketNotifier::activated, [] {
            // The notifier fires for as long as the pipe holds the signal:
            // it rests until the signal is taken, so no loop spins on it.
            S().signalNotifier->setEnabled(false);
            S().signalPending = true;
            // Every loop Qt runs itself (a message box's, a menu's, a
            // drag's) returns to the layer, which takes the signal there.
            QCoreApplication::exit(128);
        });
    }
    return layer::kAnchorBlock;
}

BOOL WinTerminate(HAB /*hab*/)
{
    using layer::S;
    if (!S().app) {
        return TRUE;
    }
    for (HWND hwnd : layer::AllWindows()) {
        layer::Window* window = layer::Find(hwnd);
        if (window && window->parent == HWND_DESKTOP) {
            WinDestroyWindow(hwnd);
        }
    }
    if (ExitListRunningLate()) {
        return TRUE;  // the process ends; Qt's own statics may already be gone
    }
    // A queue left standing ends with the application: its socket and the
    // socket's notifiers must not outlive Qt, nor keep the runtime
    // directory of this run for the next one.
    if (S().queueCreated) {
        WinDestroyMsgQueue(layer::kMessageQueue);
    }
    S().signalNotifier.reset();
    S().app.reset();
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG /*queueSize*/)
{
    if (hab == NULLHANDLE || !layer::S().app) {
        return NULLHANDLE;
    }
    layer::S().queueCreated = true;
    // A new queue starts empty, also of what windows destroyed after the
    // last queue went posted.
    layer::DropQueuedMessages();
    layer::OpenCopySocket();
    return layer::kMessageQueue;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    if (hmq != layer::kMessageQueue || !layer::S().queueCreated) {
        return FALSE;
    }
    layer::S().queueCreated = false;
    // What is still queued belongs to the queue: a later queue starts empty.
    layer::DropQueuedMessages();
    layer::CloseCopySocket();
    return TRUE;
}

namespace testhooks {

std::vector<std::string> QtArguments()
{
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments()) {
        arguments.push_back(argument.toStdString());
    }
    return arguments;
}

}  // namespace testhooks
