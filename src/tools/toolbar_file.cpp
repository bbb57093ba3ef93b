/*
 * Moves the toolbar's ten buttons between TBAR.CFG and g_toolButtons. Loading picks one file,
 * reads it whole into memory, lets ParseToolbarFile decode it and turns each decoded button into a
 * ToolButton with its own pool blocks; the pictures are shown afterwards in any case. Saving goes
 * the other way, through ToolbarFileBytes into a replacement that is committed only after a full
 * write.
 */
#include "tools/toolbar_file.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/directories.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/files.h"
#include "platform/search_path.h"
#include "platform/win.h"
#include "store/memory_pool.h"
#include "tools/toolbar_pictures.h"

namespace {

constexpr char kFileName[] = "TBAR.CFG";
constexpr ULONG kMsgWriteFailed = 22;

char* PoolCopy(const std::string& text) { return PoolText(text.c_str(), text.size()); }

ToolButton MakeButton(const ToolbarFileButton& read)
{
    ToolButton button{read.kind, read.number};
    if (read.picture) {
        button.picture = PoolCopy(*read.picture);
    }
    if (read.function) {
        auto* f = static_cast<ExternalFunction*>(PoolAlloc(sizeof(ExternalFunction)));
        // Without a block the button keeps its external kind with a null record, and
        // ToolbarFileBytes then writes it as having no function.
        if (f != nullptr) {
            *f = read.function->record;
            // This order must match ToolbarFileFunction::texts, not the file, where the parameters
            // come before the working directory.
            char** fields[] = {&f->title, &f->program, &f->workingDirectory, &f->parameters, &f->dosSettings};
            for (std::size_t i = 0; i < 5; ++i) {
                const std::optional<std::string>& text = read.function->texts[i];
                *fields[i] = text ? PoolCopy(*text) : nullptr;
            }
        }
        button.external = f;
    }
    return button;
}

std::string StartDirectoryFile() { return JoinPath(g_editor.paths.startDirectory, kFileName); }

bool IsNormalFile(const std::string& name)
{
    return DosFindFirst(name.c_str(), nullptr, FILE_NORMAL, nullptr, 0, nullptr, FIL_STANDARD) == NO_ERROR;
}

// The start directory's file when it is the user's own (a file others may
// write is passed over); else the one beside the program.
std::string ToolbarFileToRead()
{
    const std::string here = StartDirectoryFile();
    if (IsNormalFile(here) && PlatformFileIsPrivate(here.c_str())) {
        return here;
    }
    const std::string beside = SettingsReadPath(kFileName);
    // An empty name tells LoadToolbar that there is no file to read.
    return IsNormalFile(beside) ? beside : std::string();
}

bool ReadWholeFile(const std::string& name, std::string* bytes)
{
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(name.c_str(), &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
        return false;
    }
    FILESTATUS3 status;
    ULONG read = 0;
    bool ok = DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status) == NO_ERROR;
    if (ok) {
        bytes->assign(status.cbFile, '\0');
        ok = DosRead(file, bytes->data(), status.cbFile, &read) == NO_ERROR;
        // A read can deliver fewer bytes than the size asked for; the zero filler behind them must
        // not reach the parser.
        bytes->resize(read);
    }
    DosClose(file);
    return ok;
}

}  // namespace

int ReadToolbarFile(std::string_view bytes, ToolButtons* buttons)
{
    const std::vector<ToolbarFileButton> read = ParseToolbarFile(bytes);
    for (std::size_t i = 0; i < read.size(); ++i) {
        ToolButton& button = (*buttons)[i];
        // The old blocks are released before the assignment overwrites the pointers to them. With
        // four records read, buttons 0 to 3 are replaced and 4 to 9 are not touched.
        ClearButton(&button);
        button = MakeButton(read[i]);
    }
    return static_cast<int>(read.size());
}

void LoadToolbar()
{
    const std::string name = ToolbarFileToRead();
    std::string bytes;
    if (!name.empty() && ReadWholeFile(name, &bytes)) {
        ReadToolbarFile(bytes, &g_toolButtons);
    }
    ShowButtonPictures();
}

bool SaveToolbar()
{
    const std::string bytes = ToolbarFileBytes(g_toolButtons);
    HFILE file = NULLHANDLE;
    ULONG written = 0;
    bool saved = PlatformCreateReplacement(StartDirectoryFile().c_str(), &file) == NO_ERROR;
    if (saved) {
        // DosWrite can report success after writing only part of the data, so the count is
        // compared too.
        saved = DosWrite(file, bytes.data(), static_cast<ULONG>(bytes.size()), &written) == NO_ERROR &&
                written == bytes.size();
        // An opened replacement is ended exactly once, by commit or by discard; the comma
        // expression discards and yields false. If creating it failed there is no handle to end.
        saved = saved ? PlatformCommitReplacement(file) == NO_ERROR
                      : (PlatformDiscardReplacement(file), false);
    }
    if (!saved) {
        ShowMessageBox(g_editor.windows.frame, kMsgWriteFailed, MB_ERROR, true);
    }
    return saved;
}
