#include "store/file_saving.h"

#include <string>

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/files.h"
#include "platform/win.h"
#include "store/document_title.h"
#include "store/file_loading.h"
#include "store/file_name_dialog.h"
#include "store/file_version.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/rescue_file.h"
#include "store/text_writer.h"

namespace {

constexpr ULONG kCannotWriteMessage = 4;
constexpr ULONG kOverwriteQuestion = 16;
constexpr ULONG kWriteErrorMessage = 22;
constexpr ULONG kEndsEarlyQuestion = 33;
constexpr ULONG kIncompleteQuestion = 34;
constexpr ULONG kChangedElsewhereQuestion = 60;
constexpr ULONG kInPlaceFailedMessage = 61;
constexpr ULONG kNoRescueForInPlaceMessage = 62;
// "表題のファイルが更新されました。保存しますか ?" and "更新情報" in CP932.
constexpr char kSaveQuestion[] =
    "\x95\x5C\x91\xE8\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8D\x58\x90\x56\x82\xB3"
    "\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81\x42\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB7\x82\xA9 ?";
constexpr char kSaveQuestionTitle[] = "\x8D\x58\x90\x56\x8F\xEE\x95\xF1";
constexpr ULONG kMessageBoxWindowId = 2101;

bool Agrees(ULONG question)
{
    return ShowMessageBox(HWND_DESKTOP, question, MB_YESNO | MB_QUERY, false) == MBID_YES;
}

enum class Existing { No, Yes, Unusable };

// Whether `name` names a file already, opened the way a save needs it.
Existing ExistingFile(const std::string& name)
{
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    const APIRET rc = DosOpen(name.c_str(), &file, &action, 0, FILE_NORMAL,
                              OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                              OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
    if (rc == NO_ERROR) {
        DosClose(file);
        return Existing::Yes;
    }
    return rc == ERROR_FILE_NOT_FOUND ? Existing::No : Existing::Unusable;
}

// Asks until the user settles on a name; false when the user cancels.
bool ChooseSaveName(std::string* chosen)
{
    for (;;) {
        if (AskForFileName(FileDialogMode::SaveAs, g_editor.paths.currentFileName, chosen) !=
            FileNameAnswer::Chosen) {
            return false;
        }
        switch (ExistingFile(*chosen)) {
        case Existing::No:
            return true;
        case Existing::Unusable:
            ShowMessageBox(HWND_DESKTOP, kCannotWriteMessage, MB_ERROR, false);
            return false;
        case Existing::Yes:
            break;
        }
        const ULONG answer =
            ShowMessageBox(HWND_DESKTOP, kOverwriteQuestion, MB_YESNOCANCEL | MB_QUERY, false);
        if (answer == MBID_YES) {
            return true;
        }
        if (answer != MBID_NO) {
            return false;
        }
    }
}

// A failure with the system's reason under the message.
void ShowFailure(ULONG id, const std::string& reason)
{
    ShowMessageBoxWith(HWND_DESKTOP, id, MB_ERROR, reason);
}

// Where the file cannot be replaced by a rename, it is written over where it
// lies, and only once the whole text is safe in the rescue file: if the
// write breaks off, the text is there.
bool WriteInPlace(const std::string& name)
{
    const RescueWritten rescue = WriteRescueFile();
    if (rescue.path.empty()) {
        ShowMessageBoxWith(HWND_DESKTOP, kNoRescueForInPlaceMessage, MB_ERROR,
                           name + ".tqe-rescue", PlatformLastFileErrorText());
        return false;
    }
    if (rescue.endsEarly && !Agrees(kEndsEarlyQuestion)) {
        DosDelete(rescue.path.c_str());
        return false;
    }
    HFILE file = NULLHANDLE;
    bool written = PlatformCreateInPlaceWrite(name.c_str(), &file) == NO_ERROR;
    std::string reason = written ? std::string() : PlatformLastFileErrorText();
    if (written && !WriteText(file, *g_editor.text.lines).ok) {
        written = false;
        reason = PlatformLastFileErrorText();
        PlatformDiscardReplacement(file);
    } else if (written && PlatformCommitReplacement(file) != NO_ERROR) {
        written = false;
        reason = PlatformLastFileErrorText();
    }
    if (!written) {
        ShowMessageBoxWith(HWND_DESKTOP, kInPlaceFailedMessage, MB_ERROR, reason, rescue.path);
        return false;
    }
    DosDelete(rescue.path.c_str());
    return true;
}

bool WriteReplacement(const std::string& name)
{
    if (PlatformReplacementWay(name.c_str()) == ReplacementWay::InPlace) {
        return WriteInPlace(name);
    }
    HFILE file = NULLHANDLE;
    if (PlatformCreateReplacement(name.c_str(), &file) != NO_ERROR) {
        ShowFailure(kCannotWriteMessage, PlatformLastFileErrorText());
        return false;
    }
    // Unchanged stretches come from the file they were read from.
    const FileImage& image = g_editor.text.fileImage;
    const ImageSource source{OpenImageSource(), image.base, image.size};
    const TextWritten written = WriteText(file, *g_editor.text.lines, &source);
    if (source.file != NULLHANDLE) {
        DosClose(source.file);
    }
    if (!written.ok) {
        const std::string reason = PlatformLastFileErrorText();
        PlatformDiscardReplacement(file);
        ShowFailure(kWriteErrorMessage, reason);
        return false;
    }
    // Asked once the text is out, so the check costs no second pass; a No
    // leaves the old file as it was.
    if (written.endsEarly && !Agrees(kEndsEarlyQuestion)) {
        PlatformDiscardReplacement(file);
        return false;
    }
    if (PlatformCommitReplacement(file) != NO_ERROR) {
        ShowFailure(kWriteErrorMessage, PlatformLastFileErrorText());
        return false;
    }
    return true;
}

}  // namespace

bool SaveFile()
{
    if (g_editor.paths.currentFileName.empty()) {
        return SaveFileAs();
    }
    // The whole text, with what is being typed, and no lines still arriving.
    WaitForIndexer();
    if (!CommitLine()) {
        return false;
    }
    if (IndexerLeftTextIncomplete() && !Agrees(kIncompleteQuestion)) {
        return false;
    }
    const std::string name = g_editor.paths.currentFileName;
    // Another program's work in the file is not overwritten unasked.
    if (FileChangedSinceKnown(name) && !Agrees(kChangedElsewhereQuestion)) {
        return false;
    }
    if (!WriteReplacement(name)) {
        return false;
    }
    RememberFileWritten(name);
    ++g_editor.text.writes;
    g_editor.paths.fileDirectory = DirectoryOfName(name, g_editor.paths.startDirectory);
    return true;
}

bool SaveFileAs()
{
    Paths& paths = g_editor.paths;
    const std::string previous = paths.currentFileName;
    std::string chosen;
    if (!ChooseSaveName(&chosen)) {
        return false;
    }
    paths.currentFileName = chosen;
    UpdateTitle();
    if (SaveFile()) {
        return true;
    }
    // The text is not in the chosen file: the next save goes where it did.
    paths.currentFileName = previous;
    UpdateTitle();
    if (g_editor.text.documentModified) {
        MarkTitleModified();
    }
    return false;
}

bool OfferToSaveModifiedText()
{
    // A line being typed counts as a change of the text.
    CommitLine();
    const bool modified = g_editor.text.documentModified ||
                          (g_editor.text.buffer != nullptr && g_editor.text.buffer->dirty);
    if (!modified) {
        return true;
    }
    switch (WinMessageBox(HWND_DESKTOP, g_editor.windows.edit, kSaveQuestion, kSaveQuestionTitle,
                          kMessageBoxWindowId, MB_YESNOCANCEL | MB_QUERY)) {
    case MBID_YES:
        // Only a text that reached the disk may be let go.
        return SaveFile();
    case MBID_NO:
        return true;
    default:
        return false;
    }
}
