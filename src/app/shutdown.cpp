#include "app/shutdown.h"

#include "core/editor_state.h"
#include "app/settings_file.h"
#include "platform/gpi.h"
#include "store/file_loading.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"
#include "store/undo_hooks.h"

namespace {

constexpr unsigned kDeleteRecord = 1;

template <typename T>
void ReleaseBlock(T*& block)
{
    if (block) {
        PoolFree(block);
        block = nullptr;
    }
}

void DestroyList(PtrList*& list)
{
    if (list) {
        PtrListDestroy(list, kDeleteRecord);
        list = nullptr;
    }
}

}  // namespace

void SaveSettingsAndRelease()
{
    // Save and exit has done this already when the client's destruction asks
    // again: the settings are written once.
    if (g_editor.text.lines == nullptr && g_editor.view.editPs == NULLHANDLE) {
        return;
    }
    // The indexer may still be appending to the index that goes below.
    ReleaseLoadedFile();
    ReleaseBlock(g_editor.versionText);
    ReleaseBlock(g_editor.pathScratch);
    ReleaseBlock(g_editor.charPositions);
    ReleaseBlock(g_editor.dialogPlaces.undo);
    ReleaseBlock(g_editor.dialogPlaces.search);
    ReleaseBlock(g_editor.dialogPlaces.functionList);
    ReleaseBlock(g_editor.dialogPlaces.jump);
    ReleaseBlock(g_editor.dialogPlaces.settings);
    ReleaseBlock(g_editor.dialogPlaces.font);
    ReleaseBlock(g_editor.dialogPlaces.keyAssignment);
    DestroyList(g_editor.lists.commandHistory);
    DestroyList(g_editor.lists.searchHistory);
    DestroyList(g_editor.lists.jumpList);
    DestroyList(g_editor.lists.keyMacro);
    if (LineIndex*& lines = g_editor.text.lines) {
        LineIndexClear(lines);
        LineIndexDestroy(lines, kDeleteRecord);
        lines = nullptr;
    }
    if (g_editor.text.buffer) {
        LineBufferDestroy(g_editor.text.buffer);
        g_editor.text.buffer = nullptr;
    }
    // The journal's records are pool blocks too.
    UndoDestroyJournal();
    PoolFreeAll();
    GpiDestroyPS(g_editor.view.editPs);
    g_editor.view.editPs = NULLHANDLE;
    SaveSettingsFile();
}
