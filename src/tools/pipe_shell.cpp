#include "tools/pipe_shell.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "core/editor_state.h"
#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/document_title.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

constexpr ULONG kPipeSize = 16384;
constexpr ULONG kReadChunk = 4096;
constexpr std::size_t kEnteredPerMessage = 64 * 1024;
// The reader waits while this much is still to be entered, so a command
// that prints without end is held back by the pipe, not by memory.
constexpr std::size_t kMostWaiting = 1024 * 1024;
constexpr int kTabBlanks = 4;
constexpr int kLineLimit = 255;
// How long the child has to end after EXIT before it is ended.
constexpr std::chrono::milliseconds kEndWait{300};
constexpr ULONG kEndWaitStepMs = 2;

struct Shell {
    HFILE outputRead = NULLHANDLE;  // the editor's end of the child's output
    HFILE inputWrite = NULLHANDLE;  // the editor's end of the child's input
    TID reader = 0;
    PID child = 0;
    std::atomic<bool> running{false};
    // Output the reader has read and the window thread has not entered.
    std::mutex mutex;
    std::condition_variable entered;  // the window thread took output
    std::deque<std::string> waiting;
    std::size_t waitingBytes = 0;
    bool posted = false;
    // Entering state: whether the last byte entered was a lead byte whose
    // second byte is still to come.
    bool secondByteDue = false;
};

Shell& S()
{
    static Shell shell;
    return shell;
}

LineBuffer& Buffer() { return *g_editor.text.buffer; }
ViewState& V() { return g_editor.view; }

void Close(HFILE& file)
{
    if (file != NULLHANDLE) {
        DosClose(file);
        file = NULLHANDLE;
    }
}

void ReaderThread(std::uintptr_t /*argument*/)
{
    Shell& s = S();
    std::string chunk(kReadChunk, '\0');
    while (true) {
        ULONG got = 0;
        if (DosRead(s.outputRead, chunk.data(), kReadChunk, &got) != NO_ERROR || got == 0) {
            return;  // the child's output ended
        }
        std::unique_lock lock(s.mutex);
        s.entered.wait(lock, [&] { return !s.running || s.waitingBytes < kMostWaiting; });
        if (!s.running) {
            continue;  // the dialog closed: nothing enters any more
        }
        s.waiting.emplace_back(chunk.data(), got);
        s.waitingBytes += got;
        if (!s.posted) {
            s.posted = true;
            WinPostMsg(g_editor.windows.edit, UM_SHELLOUTPUT, 0, 0);
        }
    }
}

// The cursor goes to the start of the next line, the view following it.
void MoveToNextLine()
{
    V().cursorColumn = 0;
    V().leftColumn = 0;
    if (V().cursorRow < V().visibleRows) {
        ++V().cursorRow;
    } else {
        ++V().topLine;
    }
}

// Ends the line being entered: it is committed, and a new empty line after
// it takes the cursor.  False when the text has no room left.
bool EndLine()
{
    LineBuffer& buffer = Buffer();
    buffer.dirty = 1;
    const std::int32_t line = CurrentLineIndex();
    if (!CommitLine() || LineIndexInsert(g_editor.text.lines, line + 1) == 0) {
        return false;
    }
    MoveToNextLine();
    CheckOutLine(CurrentLineIndex());
    buffer.length = 0;
    buffer.dirty = 1;
    return true;
}

void Append(char byte)
{
    LineBuffer& buffer = Buffer();
    buffer.data[buffer.length++] = byte;
    buffer.dirty = 1;
}

// Room for `bytes` more on the line, breaking it when there is none.
bool MakeRoom(int bytes)
{
    return Buffer().length + bytes <= kLineLimit || EndLine();
}

}  // namespace

bool ShellRunning() { return S().running; }

bool ShellOutputEnded()
{
    TID reader = S().reader;
    return reader == 0 || DosWaitThread(&reader, DCWW_NOWAIT) == NO_ERROR;
}

void EnterShellOutput(std::string_view bytes)
{
    Shell& s = S();
    const std::int32_t topBefore = V().topLine;
    const std::int32_t lineBefore = CurrentLineIndex();
    bool ok = true;
    for (std::size_t i = 0; i < bytes.size() && ok; ++i) {
        const char byte = bytes[i];
        if (s.secondByteDue) {
            s.secondByteDue = false;
            Append(byte);  // its room was made with the lead byte
            continue;
        }
        switch (byte) {
        case '\n':
            break;
        case '\r':
            ok = EndLine();
            break;
        case '\t':
            for (int k = 0; k < kTabBlanks && ok; ++k) {
                ok = MakeRoom(1);
                if (ok) {
                    Append(' ');
                }
            }
            break;
        default:
            // A double-byte character stays whole on one line.
            s.secondByteDue = cp932::IsLeadByte(static_cast<unsigned char>(byte));
            ok = MakeRoom(s.secondByteDue ? 2 : 1);
            if (ok) {
                Append(byte);
            } else {
                s.secondByteDue = false;
            }
            break;
        }
    }
    V().cursorColumn = Buffer().length - V().leftColumn;
    MarkTitleModified();
    if (V().topLine != topBefore || CurrentLineIndex() != lineBefore) {
        RepaintView();
        RefreshScrollBars();
    } else {
        DrawCurrentLine(Buffer().length);
    }
    PlaceTextCursor();
}

void TakeShellOutput()
{
    Shell& s = S();
    std::string bytes;
    {
        std::lock_guard lock(s.mutex);
        while (!s.waiting.empty() && bytes.size() < kEnteredPerMessage) {
            bytes += s.waiting.front();
            s.waitingBytes -= s.waiting.front().size();
            s.waiting.pop_front();
        }
        s.entered.notify_all();
        // More is taken with the next message, so typing and painting go on
        // between the shares.
        s.posted = !s.waiting.empty();
    }
    if (!bytes.empty()) {
        EnterShellOutput(bytes);
    }
    if (s.posted) {
        // Lets the window system queue what the user did meanwhile (and show
        // what was drawn) ahead of the next share.
        QMSG peek{};
        WinPeekMsg(g_editor.windows.hab, &peek, NULLHANDLE, 0, 0, PM_NOREMOVE);
        WinPostMsg(g_editor.windows.edit, UM_SHELLOUTPUT, 0, 0);
    }
}

bool StartShell()
{
    Shell& s = S();
    if (!CommitLine() || LineIndexInsert(g_editor.text.lines, CurrentLineIndex()) == 0) {
        return false;
    }
    CheckOutLine(CurrentLineIndex());
    V().cursorColumn = 0;
    V().leftColumn = 0;
    Buffer().length = 0;
    MarkTitleModified();
    RepaintView();

    HFILE childInput = NULLHANDLE;
    HFILE childOutput = NULLHANDLE;
    if (DosCreatePipe(&s.outputRead, &childOutput, kPipeSize) != NO_ERROR) {
        return false;
    }
    if (DosCreatePipe(&childInput, &s.inputWrite, kPipeSize) != NO_ERROR) {
        Close(s.outputRead);
        Close(childOutput);
        return false;
    }
    const APIRET started = PlatformExecPiped("CMD.EXE", "/P", childInput, childOutput, &s.child);
    // The child holds its ends now; the editor's copies go, so that the
    // output ends when the child does.
    Close(childInput);
    Close(childOutput);
    if (started != NO_ERROR) {
        Close(s.outputRead);
        Close(s.inputWrite);
        return false;
    }
    s.secondByteDue = false;
    s.running = true;
    if (DosCreateThread(&s.reader, ReaderThread, 0, CREATE_READY, 4096) != NO_ERROR) {
        s.running = false;
        DosKillProcess(DKP_PROCESSTREE, s.child);
        Close(s.outputRead);
        Close(s.inputWrite);
        return false;
    }
    return true;
}

void SendLine(std::string_view text)
{
    Shell& s = S();
    if (s.inputWrite == NULLHANDLE) {
        return;
    }
    std::string line(text);
    line += "\r\n";
    ULONG written = 0;
    DosWrite(s.inputWrite, line.data(), static_cast<ULONG>(line.size()), &written);
}

void StopShell()
{
    Shell& s = S();
    if (s.outputRead == NULLHANDLE) {
        return;
    }
    SendLine("EXIT");
    Close(s.inputWrite);
    // The reader ends at the end of the output; what it reads meanwhile
    // enters.  A child still busy after that (a command that does not stop)
    // is ended with what it started.
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + kEndWait;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        TakeShellOutput();
        TID reader = s.reader;
        ended = DosWaitThread(&reader, DCWW_NOWAIT) == NO_ERROR;
        if (!ended) {
            DosSleep(kEndWaitStepMs);
        }
    }
    if (!ended) {
        {
            std::lock_guard lock(s.mutex);
            s.running = false;
            s.entered.notify_all();
        }
        DosKillProcess(DKP_PROCESSTREE, s.child);
        TID reader = s.reader;
        DosWaitThread(&reader, DCWW_WAIT);
    }
    s.running = false;
    Close(s.outputRead);
    // What the reader read before the end enters now, inside the run.
    std::deque<std::string> rest;
    {
        std::lock_guard lock(s.mutex);
        rest.swap(s.waiting);
        s.waitingBytes = 0;
        s.posted = false;
    }
    std::string bytes;
    for (const std::string& chunk : rest) {
        bytes += chunk;
    }
    if (!bytes.empty()) {
        EnterShellOutput(bytes);
    }
    // A last line without its CR is text like the others (it is on the
    // screen), so it goes in with the run.
    if (Buffer().length > 0) {
        CommitLine();
    }
    RefreshScrollBars();
}
