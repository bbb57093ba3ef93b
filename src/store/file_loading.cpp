#include "store/file_loading.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/win.h"
#include "store/document_title.h"
#include "store/file_image.h"
#include "store/file_name_dialog.h"
#include "store/file_version.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/rescue_file.h"
#include "store/text_events.h"
#include "store/undo_hooks.h"

namespace {

constexpr ULONG kCannotOpenMessage = 3;
constexpr ULONG kNoFileInformationMessage = 19;
constexpr ULONG kMemoryShortMessage = 20;
constexpr ULONG kReadErrorMessage = 21;
constexpr ULONG kDirectoryMessage = 37;
constexpr ULONG kPipeMessage = 38;
constexpr ULONG kDeviceMessage = 39;
constexpr ULONG kSocketMessage = 40;
constexpr ULONG kTooLargeMessage = 41;
// Commits the line buffer and closes the modeless dialogs that refer to
// line numbers.
constexpr USHORT kCloseLineDialogsCommand = 2603;

void Report(ULONG message) { ShowMessageBox(HWND_DESKTOP, message, MB_ERROR, false); }

// Only regular files are texts: anything else is named in the message.
ULONG NotAFileMessage(ULONG type)
{
    switch (type) {
    case HANDTYPE_DIRECTORY:
        return kDirectoryMessage;
    case HANDTYPE_PIPE:
        return kPipeMessage;
    case HANDTYPE_SOCKET:
        return kSocketMessage;
    default:
        return kDeviceMessage;
    }
}

void TakeName(const std::string& name)
{
    Paths& paths = g_editor.paths;
    paths.currentFileName = name;
    paths.fileDirectory = DirectoryOfName(name, paths.startDirectory);
}

// Nothing edited, the view at the start of the text.
void StartUnchanged()
{
    g_editor.text.documentModified = false;
    if (g_editor.text.buffer != nullptr) {
        g_editor.text.buffer->dirty = 0;
    }
    ViewState& view = g_editor.view;
    view.topLine = view.cursorRow = view.cursorColumn = view.leftColumn = 0;
}

// Shows the text from its first line; with an indexer running, once that
// line has arrived, so the buffer does not hold the open line that lines
// are about to pass.
void ShowFromTop(HWND invalidated)
{
    WaitForIndexedLines(1);
    CheckOutLine(0);
    RaiseTextReplaced(invalidated);
}

void ClearToEmpty()
{
    ClearText();
    ReleaseFileImage(&g_editor.text.fileImage);
    StartUnchanged();
}

// Loads the open file under `name`; false with nothing changed when it
// could not be read.
bool LoadOpenFile(HFILE file, const std::string& name)
{
    FILESTATUS3 info;
    const APIRET queried = DosQueryFileInfo(file, FIL_STANDARD, &info, sizeof info);
    if (queried != NO_ERROR) {
        Report(queried == ERROR_FILE_TOO_LARGE ? kTooLargeMessage : kNoFileInformationMessage);
        return false;
    }
    const PlatformFileStamp version = FileVersionOf(file);
    FileImage image;
    switch (ReadFileImage(file, info.cbFile, &image)) {
    case ImageRead::Done:
        break;
    case ImageRead::NoMemory:
        Report(kMemoryShortMessage);
        return false;
    case ImageRead::ReadError:
        Report(kReadErrorMessage);
        return false;
    case ImageRead::TooLarge:
        Report(kTooLargeMessage);
        return false;
    }
    ClearToEmpty();
    TakeName(name);
    RememberFileRead(version, name);
    if (image.size == 0) {
        // An empty file (or one emptied while it was read) is an empty text.
        ReleaseFileImage(&image);
    } else {
        g_editor.text.fileImage = image;
        StartIndexer(g_editor.text.lines, image.base, image.size, LoadWarnings::Show);
    }
    ShowFromTop(g_editor.windows.frame);
    return true;
}

}  // namespace

std::string DirectoryOfName(const std::string& name, const std::string& startDirectory)
{
    const std::size_t separator = name.rfind(PATH_SEPARATOR);
    if (separator == std::string::npos) {
        return startDirectory;
    }
    return separator == 0 ? std::string(1, PATH_SEPARATOR) : name.substr(0, separator);
}

void ClearText()
{
    WaitForIndexer();
    WinSendMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(kCloseLineDialogsCommand), 0);
    UndoDestroyJournal();
    LineIndexClear(g_editor.text.lines);
    ForgetIndexerReport();
}

bool OpenFileByName(const char* name)
{
    // A copy: the name may be the current one, which the load replaces.
    const std::string wanted = name != nullptr ? name : "";
    // Looked at before it is opened, since opening a device may act on it;
    // and again once open, in case the name was meanwhile given to another.
    ULONG type = HANDTYPE_FILE;
    if (PlatformQueryPathType(wanted.c_str(), &type) == NO_ERROR && type != HANDTYPE_FILE) {
        Report(NotAFileMessage(type));
        return false;
    }
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(wanted.c_str(), &file, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
        Report(kCannotOpenMessage);
        return false;
    }
    const APIRET typed = DosQueryHType(file, &type, nullptr);
    if (typed != NO_ERROR || type != HANDTYPE_FILE) {
        DosClose(file);
        Report(typed != NO_ERROR ? kNoFileInformationMessage : NotAFileMessage(type));
        return false;
    }
    const bool loaded = LoadOpenFile(file, wanted);
    DosClose(file);
    if (loaded) {
        UpdateTitle();
        TellOfNewerRescueFile(wanted);
    }
    return loaded;
}

bool ChooseFileToOpen(std::string* chosen)
{
    return AskForFileName(FileDialogMode::Open, std::string(), chosen) == FileNameAnswer::Chosen;
}

void OpenFileDialog()
{
    std::string chosen;
    if (ChooseFileToOpen(&chosen)) {
        OpenFileByName(chosen.c_str());
    }
}

void NewText()
{
    ClearToEmpty();
    g_editor.paths.fileDirectory.clear();
    g_editor.paths.currentFileName.clear();
    ForgetFileVersion();
    UpdateTitle();
    ShowFromTop(g_editor.windows.frame);
}

void ReloadFromDisk() { OpenFileByName(g_editor.paths.currentFileName.c_str()); }

void ReloadStartContents()
{
    const FileImage image = g_editor.text.fileImage;
    if (image.base == nullptr) {
        return;
    }
    ClearText();
    StartUnchanged();
    // The differences from the file were told at the load.
    StartIndexer(g_editor.text.lines, image.base, image.size, LoadWarnings::Quiet);
    UpdateTitle();
    ShowFromTop(g_editor.windows.edit);
    g_editor.text.documentModified = true;
    MarkTitleModified();
}

void ReleaseLoadedFile()
{
    WaitForIndexer();
    ReleaseFileImage(&g_editor.text.fileImage);
}
