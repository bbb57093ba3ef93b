/*
 * Connects the frame with the system's help manager and sends it the user's requests. SetUpHelp
 * looks up the title and library name in the resources, finds the library, creates the instance
 * and associates it with the frame, and sets help.available as its last step. ShowHelpPanel and
 * RunHelpCommand check that flag before they send a message to the instance; the tutorial needs no
 * instance and bypasses it. DestroyHelp goes by the handle instead, because a set-up that failed
 * halfway can leave one behind.
 */
#include "core/help.h"

#include <array>
#include <vector>

#include "core/directories.h"
#include "core/editor_state.h"
#include "core/resource_strings.h"
#include "core/messages.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/help_manager.h"
#include "platform/search_path.h"
#include "platform/win.h"
#include "resources/help_tables.h"

namespace {

constexpr ULONG kHelpTitleId = 6;
constexpr ULONG kHelpLibraryNameId = 3;
constexpr LONG kHelpStringLimit = 20;
constexpr ULONG kMsgStringNotLoaded = 11;
constexpr ULONG kMsgHelpManagerNotLoaded = 10;
constexpr ULONG kMsgHelpPanelFailed = 13;
constexpr ULONG kMsgTutorial = 25;
constexpr LONG kTutorialLimit = 80;
constexpr ULONG kTutorialWindowId = 48;
// Host paths are searched whole; the old 260-byte buffers would cut them.
constexpr ULONG kPathBufferSize = 4096 + 1;

// Leaves found untouched on failure, so the caller can try another variable with the same string.
bool SearchVariable(PCSZ variable, std::string_view name, std::string* found)
{
    PCSZ directories = nullptr;
    if (DosScanEnv(variable, &directories) != NO_ERROR) {
        return false;
    }
    std::vector<char> result(kPathBufferSize);
    if (DosSearchPath(SEARCH_PATH, directories, std::string(name).c_str(), result.data(),
                      kPathBufferSize) != NO_ERROR) {
        return false;
    }
    *found = result.data();
    return true;
}

std::string LoadString(ULONG id) { return LoadResourceString(id, kHelpStringLimit); }

void ShowTutorial()
{
    std::array<char, kTutorialLimit> text{};
    // A length of zero means that the message text could not be loaded; the alarm then sounds in
    // place of the box.
    if (WinLoadMessage(g_editor.windows.hab, NULLHANDLE, kMsgTutorial, kTutorialLimit, text.data()) == 0) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return;
    }
    WinMessageBox(HWND_DESKTOP, g_editor.windows.frame, text.data(), "Tutorial", kTutorialWindowId, MB_OK);
}

// Zero marks a command that has no help manager message, which RunHelpCommand ignores.
ULONG HelpMessageOf(ULONG commandId)
{
    switch (commandId) {
    case kCmdUsingHelp:
        return HM_DISPLAY_HELP;
    case kCmdGeneralHelp:
        return HM_EXT_HELP;
    case kCmdKeysHelp:
        return HM_KEYS_HELP;
    case kCmdHelpIndex:
        return HM_HELP_INDEX;
    default:
        return 0;
    }
}

}  // namespace

std::string FindHelpLibrary(std::string_view name)
{
    if (const std::string beside = ProgramDirPath(name); IsNormalFile(beside)) {
        return beside;
    }
    std::string found;
    if (SearchVariable("HELP", name, &found) || SearchVariable("PATH", name, &found)) {
        return found;
    }
    return JoinPath(g_editor.paths.startDirectory, name);
}

void SetUpHelp()
{
    HelpState& help = g_editor.help;
    const HWND frame = g_editor.windows.frame;
    // Cleared first, so each early return below leaves help off.
    help.available = false;
    const std::string title = LoadString(kHelpTitleId);
    const std::string libraryName = LoadString(kHelpLibraryNameId);
    if (title.empty() || libraryName.empty()) {
        ShowMessageBox(frame, kMsgStringNotLoaded, MB_ERROR, false);
        return;
    }
    const std::string library = FindHelpLibrary(libraryName);

    // init only borrows the character data of title and library, so both strings must live until
    // the instance is created.
    HELPINIT init;
    init.idHelpTable = kHelpTableId;
    init.hmodHelpTableModule = NULLHANDLE;
    init.pszHelpWindowTitle = title.c_str();
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = library.c_str();
    help.instance = WinCreateHelpInstance(g_editor.windows.hab, &init);
    // Either sign of failure ends the set-up; a handle that came with an error code stays in
    // help.instance for DestroyHelp to release.
    if (help.instance == NULLHANDLE || init.ulReturnCode != 0) {
        ShowMessageBox(frame, kMsgHelpManagerNotLoaded, MB_ERROR, true);
        return;
    }
    if (!WinAssociateHelpInstance(help.instance, frame)) {
        ShowMessageBox(frame, kMsgHelpManagerNotLoaded, MB_ERROR, true);
        return;
    }
    help.available = true;
}

void DestroyHelp()
{
    HelpState& help = g_editor.help;
    if (help.instance != NULLHANDLE) {
        WinDestroyHelpInstance(help.instance);
    }
    // Resetting the record makes a second call do nothing and turns later help requests away.
    help = HelpState{};
}

void ShowHelpPanel(USHORT panel)
{
    if (!g_editor.help.available) {
        return;
    }
    // The help manager answers zero on success.
    if (WinSendMsg(g_editor.help.instance, HM_DISPLAY_HELP, MPFROM2SHORT(panel, 0),
                   MPFROMSHORT(HM_RESOURCEID)) != 0) {
        ShowMessageBox(g_editor.windows.frame, kMsgHelpPanelFailed, MB_ERROR, true);
    }
}

void RunHelpCommand(ULONG commandId)
{
    if (commandId == kCmdTutorial) {
        ShowTutorial();
        return;
    }
    const ULONG message = HelpMessageOf(commandId);
    if (message == 0 || !g_editor.help.available) {
        return;
    }
    if (WinSendMsg(g_editor.help.instance, message, 0, 0) != 0) {
        ShowMessageBox(g_editor.windows.frame, kMsgHelpPanelFailed, MB_ERROR, false);
    }
}
