// Another running copy for the running-copies tests: the real editor on the
// file named by argv[1], in the private runtime directory the environment
// names.  It reports on standard output, one line each:
//   ready <frame hwnd> <edit hwnd>     once start-up is done
//   edit <msg> <mp1> <mp2>             each user message reaching the edit window
//   moved <line>                       the current line after a move to a position
//   asked <path or 0>                  with --ask-back: what this copy learned by
//                                      asking every other copy for its path while
//                                      it was itself being asked
// Message boxes answer themselves, so nothing waits for a person.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/editor_state.h"
#include "app/startup.h"
#include "core/user_messages.h"
#include "platform/dos.h"
#include "platform/platform_main.h"
#include "platform/resources.h"
#include "platform/shared_memory.h"
#include "platform/switch_list.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "view/view_geometry.h"

namespace {

PFNWP editWindowProc = nullptr;
bool askBack = false;

void Report(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string Hex(std::uintptr_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
    return text;
}

// Asks every other copy in the switch list for its file path.
void AskOtherCopies()
{
    const ULONG count = WinQuerySwitchList(g_editor.windows.hab, nullptr, 0);
    std::string block(sizeof(ULONG) + count * sizeof(SWENTRY), '\0');
    auto* list = reinterpret_cast<SWBLOCK*>(block.data());
    const ULONG filled = WinQuerySwitchList(g_editor.windows.hab, list, block.size());
    for (ULONG i = 0; i < filled; ++i) {
        const HWND hwnd = list->aswentry[i].swctl.hwnd;
        if (hwnd == g_editor.windows.frame) {
            continue;
        }
        auto* path = reinterpret_cast<char*>(WinSendMsg(hwnd, UM_QUERYFILEPATH, 0, 0));
        const bool readable = path != nullptr && DosGetSharedMem(path, PAG_READ) == NO_ERROR;
        Report(std::string("asked ") + (readable ? path : "0"));
        if (path != nullptr) {
            DosFreeMem(path);
        }
    }
}

MRESULT ReportingEditProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg >= WM_USER) {
        Report("edit " + Hex(msg) + " " + Hex(mp1) + " " + Hex(mp2));
    }
    if (msg == UM_QUERYFILEPATH && askBack) {
        AskOtherCopies();
    }
    const MRESULT result = editWindowProc(hwnd, msg, mp1, mp2);
    if (msg == UM_GOTOPOSITION) {
        Report("moved " + std::to_string(CurrentLineIndex()));
    }
    return result;
}

int PeerMain(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    askBack = argc > 2 && std::strcmp(argv[2], "--ask-back") == 0;
    PlatformRegisterResources(EditorResources());
    testhooks::ScriptMessageBoxes(true);
    // A program directory that holds nothing and takes no settings file: the
    // peer must not leave one beside the test programs for others to read.
    std::string program = "/nonexistent/tessera-peer/tqe";
    char* editorArgv[] = {program.data(), argv[1], nullptr};
    int exitCode = 0;
    if (!StartEditor(2, editorArgv, &exitCode)) {
        return exitCode == 0 ? 1 : exitCode;
    }
    editWindowProc = WinSubclassWindow(g_editor.windows.edit, ReportingEditProc);
    Report("ready " + Hex(g_editor.windows.frame) + " " + Hex(g_editor.windows.edit));
    RunMessageLoop();
    ShutDownEditor();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return PlatformMain(argc, argv, PeerMain); }
