// Start-up in the order the editor relies on: window system, start
// position, directories, queue, exit list and client class, frame and its
// controls, the text store and the edit window, showing the frame, help and
// the file named on the command line; then the message loop and shut-down.
#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "core/directories.h"
#include "core/editor_state.h"
#include "core/resource_strings.h"
#include "core/help.h"
#include "app/main_menu.h"
#include "core/messages.h"
#include "commands/key_file.h"
#include "core/switch_entry.h"
#include "app/window_procs.h"
#include "app/command_wiring.h"
#include "platform/dos.h"
#include "platform/gpi.h"
#include "platform/platform_main.h"
#include "platform/win.h"
#include "store/file_loading.h"
#include "store/rescue_file.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/memory_pool.h"
#include "tools/toolbar_buttons.h"
#include "tools/toolbar_file.h"
#include "view/store_listener.h"

namespace {

// The frame's parts, handed to WinCreateStdWindow by StartEditor; the two scroll bars asked for
// here are looked up there by their frame ids.
constexpr ULONG kFrameCreateFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                                    FCF_MAXBUTTON | FCF_VERTSCROLL | FCF_HORZSCROLL |
                                    FCF_SHELLPOSITION | FCF_ICON | FCF_DBE_APPSTAT;
// Pins the combined value, so a platform header that defines one of these flags differently stops
// the build here.
static_assert(kFrameCreateFlags == 0x800044FB);

constexpr ULONG kFrameResourceId = 1;
constexpr ULONG kUntitledNameId = 9;
constexpr ULONG kVersionNumberId = 99;
constexpr ULONG kMsgMainWindowNotCreated = 2;
constexpr ULONG kMsgExitListNotLoaded = 14;
constexpr ULONG kMsgMemoryShort = 20;
constexpr ULONG kMsgSubclassFailed = 26;
constexpr ULONG kMsgNameNotCp932 = 42;
constexpr std::int32_t kLineIndexCapacity = 1000;
constexpr std::uint32_t kPathScratchSize = 256;
// Counted in POINTL elements, not bytes: the allocation multiplies it by sizeof(POINTL).
constexpr std::uint32_t kCharPositionCount = 257;
// Bytes including the terminator, so at most 39 characters of text fit.
constexpr std::size_t kVersionTextSize = 40;
// 13 characters, which leaves room for 26 of the version number in the 40-byte block.
constexpr char kVersionPrefix[] = "TQE Version  ";

void Beep() { DosBeep(60, 100); }

// Fills the block at g_editor.versionText, which the caller must have allocated. A longer text is
// cut, not refused: a 5-character version gives 18 characters with the NUL at index 18, while a
// 30-character one would make 43 and is cut to 39 with the NUL at index 39.
void BuildVersionText()
{
    const std::string version = kVersionPrefix + LoadResourceString(kVersionNumberId, 40);
    const std::size_t length = std::min(version.size(), kVersionTextSize - 1);
    std::memcpy(g_editor.versionText, version.data(), length);
    g_editor.versionText[length] = '\0';
}

// The status line's font is the desktop's default font; its height sets the
// status strip's.
void TakeStatusFont()
{
    // A borrowed presentation space: it has to go back through WinReleasePS at the end of the
    // function, so an early return added in between would leak it.
    const HPS desktop = WinGetPS(HWND_DESKTOP);
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(desktop, sizeof metrics, &metrics);
    StoredAppearance& a = g_editor.appearance;
    // Zeroed first, so the fields not set below ask for nothing special, and the face name stays
    // terminated although just its first eight bytes are copied.
    a.statusFont = FATTRS{};
    a.statusFont.usRecordLength = sizeof(FATTRS);
    std::memcpy(a.statusFont.szFacename, metrics.szFacename, 8);
    a.statusFont.lMaxBaselineExt = metrics.lMaxBaselineExt;
    a.statusFont.lAveCharWidth = metrics.lAveCharWidth;
    a.statusHeight = metrics.lMaxBaselineExt;
    a.statusCharWidth = metrics.lAveCharWidth;
    a.statusDescent = metrics.lMaxDescender;
    GpiCreateLogFont(desktop, a.statusFont.szFacename, 1, &a.statusFont);
    WinReleasePS(desktop);
}

// The text store, the edit window and what hangs on them.  False when the
// program cannot go on (the pool could not be set up).
bool CreateTextStoreAndEditWindow()
{
    WindowHandles& w = g_editor.windows;
    // The pool comes before the rest because the PoolAlloc calls below draw on it.
    if (!PoolInit()) {
        // Nothing can be allocated without the pool: end here.
        ShowMessageBox(HWND_DESKTOP, kMsgMemoryShort, MB_ERROR, false);
        return false;
    }
    ListenToTextStore();
    InitCommands();
    g_editor.text.lines = LineIndexInit(kLineIndexCapacity);
    CreateLineBuffer();
    g_editor.pathScratch = static_cast<char*>(PoolAlloc(kPathScratchSize));
    if (!WinRegisterClass(w.hab, kEditWindowClass, EditWindowProc, CS_CLIPCHILDREN | CS_SIZEREDRAW,
                          0)) {
        return true;
    }
    // A window's own rectangle starts at 0,0, so xRight and yTop are the client's width and height
    // and the edit window covers the client from edge to edge.
    RECTL client{};
    WinQueryWindowRect(w.client, &client);
    w.edit = WinCreateWindow(w.client, kEditWindowClass, nullptr, WS_VISIBLE | 0x0C, 0, 0,
                             client.xRight, client.yTop, w.client, HWND_TOP, kEditWindowId, nullptr,
                             nullptr);
    if (w.edit == NULLHANDLE) {
        return true;
    }
    g_editor.versionText = static_cast<char*>(PoolAlloc(kVersionTextSize));
    // The version text is built only into a block that was really allocated, since
    // BuildVersionText writes without a check.
    if (g_editor.versionText) {
        BuildVersionText();
    }
    g_editor.charPositions = static_cast<POINTL*>(PoolAlloc(kCharPositionCount * sizeof(POINTL)));
    InitToolbarButtons();
    LoadKeyConfig();
    LoadToolbar();
    return true;
}

}  // namespace

// Each early return leaves *exitCode at 1; the value becomes 0 at the very end. The steps build on
// one another through g_editor.windows: the queue needs hab, the frame needs the queue and the
// client class, the presentation space needs the frame, and the edit window needs the client. Once
// the exit list holds ExitCleanup, a failing step can simply return, because that routine takes
// down the frame, the queue and the window system when the process ends.
bool StartEditor(int argc, char** argv, int* exitCode)
{
    // A start begins from the record as the load made it, also when an
    // earlier run in this process left it changed.
    ResetEditorState();
    WindowHandles& w = g_editor.windows;
    *exitCode = 1;

    w.hab = WinInitialize(0);
    if (w.hab == NULLHANDLE) {
        Beep();
        // Plain output, because a message box needs the window system that has just failed to
        // start.
        std::fputs("ToolBar Error:  WinInitialize failed \n", stdout);
        return false;
    }

    // The second argument is the start position and the first the file name, so a position cannot
    // be given without a name before it.
    g_editor.startPosition = argc > 2 ? ParseStartPosition(argv[2]) : StartPosition{};

    g_editor.paths.startDirectory = QueryStartDirectory();
    g_editor.paths.programDirectory =
        ProgramDirectoryOf(argc > 0 ? argv[0] : "", PlatformExecutablePath());

    w.hmq = WinCreateMsgQueue(w.hab, 0);
    if (w.hmq == NULLHANDLE) {
        Beep();
        // Undone by hand here, since ExitCleanup is not on the exit list yet.
        WinTerminate(w.hab);
        std::fputs("Tessera Error:  WinCreateMsgQueue failed \n", stdout);
        return false;
    }

    // Added as soon as there is a queue to take down. DosExit ends the process on the spot, so a
    // failure here does not return to the caller.
    if (DosExitList(EXLST_ADD, ExitCleanup) != NO_ERROR) {
        ShowMessageBox(HWND_DESKTOP, kMsgExitListNotLoaded, MB_ERROR, true);
        DosExit(EXIT_PROCESS, 1);
    }
    const std::string className = LoadResourceString(kDisplayNameId, 60);
    const std::string untitledName = LoadResourceString(kUntitledNameId, 80);
    // The class name comes from the resources, so a missing string ends the start before a class
    // could be registered under an empty name. The same name must be given to WinCreateStdWindow
    // below.
    if (className.empty() || untitledName.empty() ||
        !WinRegisterClass(w.hab, className.c_str(), ClientProc, CS_SIZEREDRAW | CS_MOVENOTIFY, 0)) {
        return false;
    }

    // The wait pointer stays up until the frame has been shown and gets replaced by the arrow
    // there.
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));

    // WinCreateStdWindow takes the flags through a pointer to a variable, hence the copy of the
    // constant.
    ULONG createFlags = kFrameCreateFlags;
    // The style is 0, without WS_VISIBLE: the frame stays hidden while its menus, text store and
    // edit window are made, and WinSetWindowPos shows it when they are in place. The client's
    // handle comes back through the last argument.
    w.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &createFlags, className.c_str(), "Tessera", 0,
                                 NULLHANDLE, kFrameResourceId, &w.client);
    if (w.frame == NULLHANDLE) {
        ShowMessageBox(HWND_DESKTOP, kMsgMainWindowNotCreated, MB_ERROR, true);
        return false;
    }

    w.fullScreenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXFULLSCREEN);
    w.fullScreenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYFULLSCREEN);
    w.byteAlignX = WinQuerySysValue(HWND_DESKTOP, SV_CXBYTEALIGN);
    w.byteAlignY = WinQuerySysValue(HWND_DESKTOP, SV_CYBYTEALIGN);
    const SIZEL fullScreen{w.fullScreenWidth, w.fullScreenHeight};
    w.frameDc = WinOpenWindowDC(w.frame);
    // Tied to the frame's device context, measured in pixels, with the full screen as its page
    // size.
    w.framePs = GpiCreatePS(w.hab, w.frameDc, &fullScreen, PU_PELS | GPIA_ASSOC);
    if (w.framePs == NULLHANDLE) {
        return false;
    }

    w.horzScroll = WinWindowFromID(w.frame, FID_HORZSCROLL);
    w.vertScroll = WinWindowFromID(w.frame, FID_VERTSCROLL);

    // Subclassing hands back the procedure that was in place. It is kept in the frame's QWL_USER
    // word, where it can be reached from the window handle alone; other code must not store
    // anything else in that word.
    const PFNWP standardFrameProc = WinSubclassWindow(w.frame, FrameProc);
    if (standardFrameProc == nullptr ||
        !WinSetWindowULong(w.frame, QWL_USER, reinterpret_cast<std::uintptr_t>(standardFrameProc))) {
        ShowMessageBox(w.frame, kMsgSubclassFailed, MB_ERROR, true);
        return false;
    }

    TakeStatusFont();

    AddSwitchEntry(className);

    w.textPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE);

    if (!LoadFrameMenus()) {
        return false;
    }

    if (!CreateTextStoreAndEditWindow()) {
        return false;
    }

    // Size, place, visibility and activation are set in one call, from the stored position instead
    // of the one FCF_SHELLPOSITION asked the shell for.
    const SWP& at = w.framePosition;
    WinSetWindowPos(w.frame, HWND_TOP, at.x, at.y, at.cx, at.cy,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    // Keys go to the edit window from the start.
    WinSetFocus(HWND_DESKTOP, w.edit);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));

    SetUpHelp();
    // A name with no CP932 form is reported and not opened, but the start still counts as
    // successful and the editor comes up without that file. With no argument neither branch runs.
    if (argc > 1 && !PlatformArgumentHasCp932Form(1)) {
        ShowMessageBox(HWND_DESKTOP, kMsgNameNotCp932, MB_ERROR, false);
    } else if (argc > 1) {
        OpenFileByName(argv[1]);
    }
    *exitCode = 0;
    return true;
}

void RunMessageLoop()
{
    QMSG qmsg{};
    // WinGetMsg returns FALSE for WM_QUIT, which ends the loop; the null window and the 0, 0 range
    // let messages for every window of this queue through.
    while (WinGetMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(g_editor.windows.hab, &qmsg);
    }
}

// Works from the outside in: the switch entry and help go while the frame still stands, the
// presentation space goes before the window whose device context it uses, and the queue goes
// before the window system it belongs to.
void ShutDownEditor()
{
    WindowHandles& w = g_editor.windows;
    RemoveSwitchEntry();
    DestroyHelp();
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    GpiDestroyPS(w.framePs);
    w.framePs = NULLHANDLE;
    // The frame may already have been destroyed by the time the message loop ended, so the handle
    // is tested first.
    if (WinIsWindow(w.hab, w.frame)) {
        WinDestroyWindow(w.frame);
    }
    // ExitCleanup runs after this and takes a frame handle that is still set as a sign of an
    // unplanned end. Without this reset it would start a rescue after a normal exit.
    w.frame = w.client = w.edit = NULLHANDLE;
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    WinDestroyMsgQueue(w.hmq);
    WinTerminate(w.hab);
    w.hmq = NULLHANDLE;
    w.hab = NULLHANDLE;
}

void ExitCleanup(ULONG /*terminationCode*/)
{
    WindowHandles& w = g_editor.windows;
    // The frame still stands only when the process ends without the editor's
    // own shut-down (a termination signal, the display gone): nothing the
    // user typed may go with it.
    if (w.frame != NULLHANDLE) {
        // Has to come before the frame is destroyed, because the client's destruction leads to
        // SaveSettingsAndRelease, which frees the text.
        RescueModifiedText();
    }
    if (w.frame != NULLHANDLE && WinIsWindow(w.hab, w.frame)) {
        WinDestroyWindow(w.frame);
    }
    WinDestroyMsgQueue(w.hmq);
    WinTerminate(w.hab);
    // An exit-list routine must end with this call instead of a return: it passes control to the
    // next routine on the list.
    DosExitList(EXLST_EXIT, nullptr);
}

int TqeMain(int argc, char** argv)
{
    int exitCode = 0;
    // After a failed start ShutDownEditor is skipped; what had been set up by then is left to
    // ExitCleanup.
    if (!StartEditor(argc, argv, &exitCode)) {
        return exitCode;
    }
    RunMessageLoop();
    ShutDownEditor();
    return 0;
}
