// EditorState: the one process-wide record of the editor, owned by the
// window thread.  Each group's type lives with the subsystem that owns it.
#pragma once

#include <string>
#include <cstdint>

#include "core/editor_flags.h"
#include "core/mark.h"
#include "platform/files.h"
#include "platform/types.h"
#include "core/text_store.h"
#include "core/view_state.h"

struct PtrList;

// Window-system handles made at start-up.
struct WindowHandles {
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
    HWND edit = NULLHANDLE;
    HDC frameDc = NULLHANDLE;
    HPS framePs = NULLHANDLE;
    HWND horzScroll = NULLHANDLE;
    HWND vertScroll = NULLHANDLE;
    HWND toolbarMenu = NULLHANDLE;
    HWND mainMenu = NULLHANDLE;
    PFNWP mainMenuPreviousProc = nullptr;
    HPOINTER textPointer = NULLHANDLE;
    HSWITCH switchEntry = NULLHANDLE;
    LONG fullScreenWidth = 0;
    LONG fullScreenHeight = 0;
    LONG byteAlignX = 0;
    LONG byteAlignY = 0;
    LONG borderWidth = 0;
    // Where the frame and the edit window stand; the settings file keeps the
    // frame's.  The defaults apply without a settings file.
    SWP framePosition{0, 500, 500, 0, 0, NULLHANDLE, NULLHANDLE, 0, 0};
    SWP editPosition{};
};

// Host paths in CP932.  Paths are not cut to the old 260-byte buffers: a
// cut name would name another file.
struct Paths {
    std::string startDirectory;
    std::string programDirectory;
    std::string currentFileName;
    std::string fileDirectory;
    // The file the text was last read from or written to, as it was then
    // (store/file_version.h); knownFileName is empty when there is none.
    std::string knownFileName;
    PlatformFileStamp knownFile;
    // The file the file image was read from, as it was then.
    std::string imageFileName;
    PlatformFileStamp imageFile;
};

// Where the view moves once the text is there; (0, 0) means none.
struct StartPosition {
    std::int32_t line = 0;
    std::int32_t column = 0;
};

// What the edit window keeps between its messages.
struct EditWindowState {
    bool focusClick = false;  // false after the focus was lost: the next click only takes it
    bool dragging = false;
    HWND popupMenu = NULLHANDLE;
    PFNWP pecicPrevious = nullptr;
    char* inlineBuffer = nullptr;  // the input method's unconfirmed text, 256 bytes
    ULONG inlineCursorOffset = 0;
    ULONG inlineCursorStyle = 0;
    // A position asked for before the indexer reached its line: only the
    // newest is kept, and it is taken when indexing is done.
    bool positionPending = false;
    std::int32_t pendingLine = 0;
    std::int32_t pendingColumn = 0;
};

// The help instance bound to the frame; help requests do nothing while
// `available` is clear.
struct HelpState {
    HWND instance = NULLHANDLE;
    bool available = false;
};

struct Lists {
    PtrList* jumpList = nullptr;
    PtrList* searchHistory = nullptr;
    PtrList* commandHistory = nullptr;
    PtrList* keyMacro = nullptr;  // the recorded key events, oldest first
};

// Where the small dialogs last stood: pool records taken at each dialog's
// first opening, kept until the end.
struct DialogPlaces {
    SWP* undo = nullptr;
    SWP* search = nullptr;
    SWP* functionList = nullptr;
    SWP* jump = nullptr;
    SWP* settings = nullptr;
    SWP* font = nullptr;
    SWP* keyAssignment = nullptr;
    SWP* toolbar = nullptr;
    SWP* externalFunction = nullptr;
    SWP* pipeShell = nullptr;
    std::int16_t fontChoice = 0;  // the font dialog's line chosen last, for the run
};

struct EditorState {
    WindowHandles windows;
    Paths paths;
    StartPosition startPosition;
    TextStoreState text;
    ViewState view;
    EditorFlags flags;
    MarkState mark;
    EditWindowState editWindow;
    StoredAppearance appearance;
    Lists lists;
    HelpState help;
    DialogPlaces dialogPlaces;
    std::uint32_t dialogsRun = 0;      // dialogs the dialog dispatch has started
    char* versionText = nullptr;       // 40 bytes from the pool
    char* pathScratch = nullptr;       // 256 bytes from the pool
    POINTL* charPositions = nullptr;   // 257 points from the pool
};

extern EditorState g_editor;

// Puts the record back as the program's load made it.  Only while no other
// thread uses it; what it still pointed to is not released.
void ResetEditorState();
