#include "commands/key_macro.h"

#include "commands/keyboard_dispatch.h"
#include "core/editor_state.h"
#include "core/key_messages.h"
#include "core/refusals.h"
#include "platform/win.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"
#include "view/painting.h"

namespace {

constexpr std::uint32_t kOwnsData = 1;
constexpr std::uint32_t kKeepRecord = 0;

bool g_playing = false;

PtrList*& Macro() { return g_editor.lists.keyMacro; }

// What a replayed key may leave behind that the keys after it did not see
// when they were recorded: a refusal (each further key would repeat it), a
// dialog (it waits for the user), a request queued for the frame (it runs
// only after the playback), or the end of the program.
struct PlaybackWatch {
    std::uint32_t refusals = RefusalCount();
    std::uint32_t dialogs = g_editor.dialogsRun;

    bool MustStop() const
    {
        if (RefusalCount() != refusals || g_editor.dialogsRun != dialogs) {
            return true;
        }
        if (g_editor.text.lines == nullptr || !WinIsWindow(g_editor.windows.hab, g_editor.windows.edit)) {
            return true;
        }
        QMSG waiting{};
        return WinPeekMsg(g_editor.windows.hab, &waiting, g_editor.windows.frame, WM_COMMAND, WM_COMMAND,
                          PM_NOREMOVE) ||
               WinPeekMsg(g_editor.windows.hab, &waiting, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE);
    }
};

}  // namespace

void ToggleMacroRecording()
{
    // A recorded press of this key does nothing during playback.
    if (g_playing) {
        return;
    }
    EditorFlags& flags = g_editor.flags;
    flags.macroRecording = !flags.macroRecording;
    if (flags.macroRecording && Macro() != nullptr) {
        // A new recording replaces the old macro.
        PtrListDestroy(Macro(), kKeepRecord);
    }
    DrawStatusLine();
}

void RecordMacroKey(MPARAM flagsWord, MPARAM characterWord)
{
    if (Macro() == nullptr) {
        Macro() = PtrListInit(kOwnsData);
    }
    auto* event = static_cast<KeyEvent*>(PoolAlloc(sizeof(KeyEvent)));
    if (Macro() != nullptr && event != nullptr) {
        *event = KeyEvent{static_cast<std::uint32_t>(LONGFROMMP(flagsWord)),
                          static_cast<std::uint32_t>(LONGFROMMP(characterWord))};
        // The oldest event goes when the macro is full.
        if (!PtrListAppendBounded(Macro(), event, kKeyMacroLimit)) {
            PoolFree(event);
        }
    } else if (event != nullptr) {
        PoolFree(event);
    }
    // The key is processed either way; what was typed ahead is not.
    FlushKeyStrokes(g_editor.windows.edit);
}

void RunMacro()
{
    if (g_editor.flags.macroRecording || g_playing || Macro() == nullptr) {
        return;
    }
    g_playing = true;
    const PlaybackWatch watch;
    for (const PtrNode* node = Macro()->head; node != nullptr; node = node->next) {
        const auto* event = static_cast<const KeyEvent*>(node->data);
        WinSendMsg(g_editor.windows.edit, WM_CHAR, MPFROMLONG(event->flagsWord), MPFROMLONG(event->characterWord));
        if (watch.MustStop()) {
            break;
        }
    }
    g_playing = false;
}

bool MacroPlaying() { return g_playing; }
