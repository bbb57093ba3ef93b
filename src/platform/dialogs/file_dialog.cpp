// The file dialog: Qt's own (not the desktop's) file dialog, so that it
// also runs headless, inside a layer window whose procedure is the caller's.
// The chosen name is handed back as CP932; a name with no exact CP932 form
// would open another file, so it is refused and the dialog stays open.
#include "platform/file_dialog.h"
#include "platform/windows/lasting.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <map>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/testing/test_hooks_internal.h"
#include "platform/win.h"
#include "platform/windows/queued_calls.h"
#include "platform/windows/window_system.h"

// Qt's entry for key input from the window system, exported for its test
// library: shortcuts are taken only on this path.
void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                       const QString& text, bool autoRepeat, ushort count);

namespace {

constexpr char kFileDialogClass[] = "#filedialog";
constexpr USHORT kHelpButtonId = 0x0100;
constexpr char kHelpButtonText[] = "ヘルプ";

// The chosen host name in the caller's form; false when it has none.
bool ToProgramName(const std::string& hostPath, std::string* cp932Path)
{
    return cp932::FromUtf8Exact(hostPath, cp932Path) && cp932Path->size() < kFileDialogNameSize;
}

void Answer(FILEDLG* dialog, ULONG result, const std::string& cp932Path)
{
    dialog->lReturn = result;
    if (result == DID_OK) {
        std::memcpy(dialog->szFullFile, cp932Path.c_str(), cp932Path.size() + 1);
    }
}

void PressHelp(HWND hwnd)
{
    WinSendMsg(hwnd, WM_HELP, MPFROMSHORT(kHelpButtonId), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}

class FileDialog : public QFileDialog {
public:
    FileDialog(HWND hwnd, QWidget* parent) : QFileDialog(parent), hwnd_(hwnd) {}

    // Qt accepts once it has checked the name; the name must also have a
    // CP932 form before the dialog may close.  The procedure hears of it
    // from the queue, not from inside Qt's handler.
    void done(int result) override
    {
        if (result == Accepted && !ToProgramName(ChosenName(), &chosen_)) {
            WinPostMsg(hwnd_, FDM_ERROR, MPFROMSHORT(FDERR_NO_CP932_NAME), 0);
            return;
        }
        QFileDialog::done(result);
    }

    std::string ChosenName() const
    {
        const QStringList files = selectedFiles();
        return files.isEmpty() ? std::string() : files.front().toStdString();
    }

    const std::string& Chosen() const { return chosen_; }

    // The OK and Cancel buttons, pressed by a message.
    void PressOk() { accept(); }
    void PressCancel() { reject(); }

private:
    HWND hwnd_;
    std::string chosen_;
};

std::map<HWND, QPointer<FileDialog>>& Running()
{
    return layer::Lasting<std::map<HWND, QPointer<FileDialog>>>();
}

// The initial file is a name to start from, or patterns ("*", "*.ICO *.BMP")
// after an optional directory.
void StartFrom(FileDialog* dialog, const std::string& initialUtf8)
{
    const std::size_t slash = initialUtf8.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : initialUtf8.substr(0, slash + 1);
    const std::string name = initialUtf8.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!directory.empty()) {
        dialog->setDirectory(QString::fromStdString(directory));
    }
    if (name.find_first_of("*?") != std::string::npos) {
        dialog->setNameFilter(QString::fromStdString(name));
    } else if (!name.empty()) {
        dialog->selectFile(QString::fromStdString(initialUtf8));
    }
}

FileDialog* MakeDialog(HWND hwnd, HWND owner, const FILEDLG& request)
{
    QWidget* ownerWidget = owner == HWND_DESKTOP ? nullptr : layer::WidgetOf(owner);
    auto* dialog = new FileDialog(hwnd, ownerWidget ? ownerWidget->window() : nullptr);
    // F1 brings the dialog's help wherever the focus is in it, as in the
    // layer's other dialogs: the caller's procedure hears WM_HELP.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    QObject::connect(f1, &QShortcut::activated, [hwnd] {
        WinPostMsg(hwnd, WM_HELP, MPFROMSHORT(kHelpButtonId), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    });
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The program asks about overwriting itself.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const bool saving = (request.fl & FDS_SAVEAS_DIALOG) != 0;
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // "*.BMP" lists "a.bmp" too.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    if (request.pszTitle) {
        dialog->setWindowTitle(QString::fromStdString(cp932::ToUtf8(request.pszTitle)));
    }
    if (request.pszOKButton) {
        dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(cp932::ToUtf8(request.pszOKButton)));
    }
    StartFrom(dialog, cp932::ToUtf8(request.szFullFile));
    if (request.fl & FDS_HELPBUTTON) {
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            QPushButton* help = buttons->addButton(QString::fromUtf8(kHelpButtonText),
                                                   QDialogButtonBox::HelpRole);
            QObject::connect(help, &QPushButton::clicked, [hwnd] {
                WinPostMsg(hwnd, WM_HELP, MPFROMSHORT(kHelpButtonId),
                           MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
            });
        }
    }
    dialog->setWindowModality(ownerWidget ? Qt::WindowModal : Qt::NonModal);
    return dialog;
}

HWND MakeDialogWindow(HWND owner, const FILEDLG& request)
{
    const HWND hwnd = layer::CreateLayerWindow(HWND_DESKTOP, kFileDialogClass, nullptr, 0,
                                               request.pszTitle, 0, QRect(), owner, 0, nullptr, false);
    if (hwnd != NULLHANDLE) {
        layer::Find(hwnd)->proc = request.pfnDlgProc ? request.pfnDlgProc : WinDefFileDlgProc;
    }
    return hwnd;
}

void RunScripted(HWND hwnd, FILEDLG* request, testhooks::FileDialogAnswer answer)
{
    for (;; answer = testhooks::internal::NextFileDialogAnswer()) {
        if (answer.pressHelp) {
            PressHelp(hwnd);
        }
        std::string cp932Path;
        if (answer.result == DID_OK && !ToProgramName(answer.hostPath, &cp932Path)) {
            WinSendMsg(hwnd, FDM_ERROR, MPFROMSHORT(FDERR_NO_CP932_NAME), 0);
            continue;
        }
        Answer(request, answer.result == DID_OK ? DID_OK : DID_CANCEL, cp932Path);
        return;
    }
}

// A test's F1, through Qt's own key handling as the window system hands a
// key over, then Cancel once what the key queued has run.
void PressF1ThenCancel(const QPointer<FileDialog>& dialog)
{
    QTimer::singleShot(0, dialog, [dialog] {
        // Made the active window, as the window manager makes a new dialog.
        QApplication::setActiveWindow(dialog);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            qt_handleKeyEvent(dialog->windowHandle(), type, Qt::Key_F1, Qt::NoModifier, QString(), false, 1);
        }
        layer::RunFromQueue([dialog] {
            if (dialog) {
                dialog->reject();
            }
        });
    });
}

void RunShown(HWND hwnd, HWND owner, FILEDLG* request, bool pressF1 = false)
{
    QPointer<FileDialog> dialog = MakeDialog(hwnd, owner, *request);
    Running()[hwnd] = dialog;
    bool finished = false;
    QObject::connect(dialog, &QDialog::finished, [&finished] {
        finished = true;
        WinPostMsg(NULLHANDLE, WM_NULL, 0, 0);  // wakes the loop
    });
    WinSendMsg(hwnd, WM_INITDLG, 0, MPFROMP(request));
    dialog->open();
    if (pressF1) {
        PressF1ThenCancel(dialog);
    }
    const auto quit = layer::RunModalLoop([&finished, &dialog] { return finished || dialog.isNull(); });
    if (quit) {
        WinSendMsg(hwnd, WM_QUIT, quit->mp1, quit->mp2);
        WinPostMsg(quit->hwnd, WM_QUIT, quit->mp1, quit->mp2);
    }
    const bool accepted = dialog && finished && dialog->result() == QDialog::Accepted;
    Answer(request, accepted ? DID_OK : DID_CANCEL, accepted ? dialog->Chosen() : std::string());
    Running().erase(hwnd);
    delete dialog.data();
}

}  // namespace

HWND WinFileDlg(HWND /*parent*/, HWND owner, FILEDLG* request)
{
    if (request == nullptr) {
        return NULLHANDLE;
    }
    const testhooks::FileDialogCall call{owner, request->fl,
                                         request->pszTitle ? request->pszTitle : "",
                                         request->pszOKButton ? request->pszOKButton : "",
                                         request->szFullFile};
    const bool scripted = testhooks::internal::TakeFileDialogCall(call);
    if (!scripted && QApplication::instance() == nullptr) {
        return NULLHANDLE;
    }
    const HWND hwnd = MakeDialogWindow(owner, *request);
    if (hwnd == NULLHANDLE) {
        return NULLHANDLE;
    }
    const testhooks::FileDialogAnswer answer =
        scripted ? testhooks::internal::NextFileDialogAnswer() : testhooks::FileDialogAnswer{};
    if (scripted && !answer.pressF1Shown) {
        WinSendMsg(hwnd, WM_INITDLG, 0, MPFROMP(request));
        RunScripted(hwnd, request, answer);
    } else if (scripted) {
        RunShown(hwnd, owner, request, true);
    } else {
        RunShown(hwnd, owner, request);
    }
    WinDestroyWindow(hwnd);
    return hwnd;
}

// The dialog's own buttons, for procedures that press them with messages.
MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == FDM_ERROR) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return 0;
    }
    const auto running = Running().find(hwnd);
    if (msg == WM_COMMAND && running != Running().end() && running->second) {
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            running->second->PressOk();
            return 0;
        case DID_CANCEL:
            running->second->PressCancel();
            return 0;
        default:
            break;
        }
    }
    if (msg == WM_HELP || msg == WM_INITDLG) {
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
