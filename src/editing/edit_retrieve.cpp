#include "editing/edit_retrieve.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/ptr_list.h"
#include "store/undo_journal.h"
#include "view/go_to_line.h"
#include "view/jump_list.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

constexpr ULONG kUndoFailedMessage = 18;
constexpr std::int32_t kKeepColumn = -1;

std::int32_t LineCount() { return g_editor.text.lines->count.load(); }

// The record's old bytes into the line buffer, to be committed.
void FillBufferFrom(const UndoRecord& record)
{
    LineBuffer& buffer = *g_editor.text.buffer;
    const std::uint32_t length = record.text == nullptr ? 0 : std::min<std::uint32_t>(record.length, buffer.size);
    if (length > 0) {
        std::memcpy(buffer.data, record.text, length);
    }
    buffer.length = static_cast<std::uint16_t>(length);
    buffer.dirty = 1;
}

bool RestoreDeletedLine(const UndoRecord& record)
{
    if (!CommitLine() || record.line < 0 || record.line > LineCount()) {
        return false;
    }
    // To the line first: a scroll repaints, which would commit the inserted
    // line empty as a record of its own.
    GoToLine(record.line, kKeepColumn);
    if (LineIndexInsert(g_editor.text.lines, record.line) == 0) {
        return false;
    }
    FillBufferFrom(record);
    return true;
}

bool RemoveInsertedLine(const UndoRecord& record)
{
    if (!CommitLine() || record.line < 0 || record.line >= LineCount()) {
        return false;
    }
    if (LineIndexDelete(g_editor.text.lines, record.line) == 0) {
        return false;
    }
    // The buffer still holds the removed line's bytes.
    CheckOutLine(CurrentLineIndex());
    return true;
}

bool RestoreChangedLine(const UndoRecord& record)
{
    if (!CommitLine() || record.line < 0 || record.line > LineCount()) {
        return false;
    }
    GoToLine(record.line, kKeepColumn);
    FillBufferFrom(record);
    return CommitLine();
}

UndoRecord* Head() { return UndoRecordAt(UndoJournal(), 0); }

void DropHead()
{
    ReleaseUndoRecord(static_cast<UndoRecord*>(PtrListRemoveHead(UndoJournal())));
}

bool JournalEmpty() { return UndoJournal() == nullptr || UndoJournal()->count == 0; }

// Recording and the jump list stay off for as long as the undo runs, on
// every way out.
class UndoInProgress {
public:
    UndoInProgress()
    {
        SuspendUndoRecording(true);
        SetJumpListPaused(true);
    }
    ~UndoInProgress()
    {
        SetJumpListPaused(false);
        SuspendUndoRecording(false);
        SyncVerticalBar();
    }
    UndoInProgress(const UndoInProgress&) = delete;
    UndoInProgress& operator=(const UndoInProgress&) = delete;
};

// Undoes the head record.  False when it could not be put back (it stays
// in the journal).  An inserted line takes nothing older with it: Enter
// records the split of the line above in the same group, so the group
// undoes both, while the edit below an inserted or pasted line is an older
// step of its own, even when it is on the line above.
bool UndoHead()
{
    if (!ApplyUndoRecord(0, UndoJournal())) {
        return false;
    }
    DropHead();
    return true;
}

}  // namespace

bool ApplyUndoRecord(std::int32_t n, PtrList* list)
{
    const UndoRecord* record = UndoRecordAt(list, n);
    if (record == nullptr || g_editor.text.lines == nullptr || g_editor.text.buffer == nullptr) {
        return false;
    }
    if ((record->kind & kUndoLineDeleted) != 0) {
        return RestoreDeletedLine(*record);
    }
    if ((record->kind & kUndoLineInserted) == kUndoLineInserted) {
        return RemoveInsertedLine(*record);
    }
    if ((record->kind & kUndoLineChanged) != 0) {
        return RestoreChangedLine(*record);
    }
    return true;  // a record of no known kind changes nothing
}

void UndoLastGroup()
{
    if (!CommitLine() || JournalEmpty()) {
        return;
    }
    UndoInProgress undoing;
    const std::int32_t group = Head()->group;
    DrawCurrentLine(g_editor.text.buffer->length);
    while (!JournalEmpty() && Head()->group == group) {
        const bool undone = UndoHead();
        // A restored deleted line is still only in the buffer: it goes to
        // the text now, while recording is off.
        CommitLine();
        if (!undone) {
            RepaintView();
            ShowMessageBox(g_editor.windows.frame, kUndoFailedMessage, MB_ERROR, true);
            return;
        }
    }
    if (JournalEmpty()) {
        DropUndoJournal();
        RepaintView();
        return;
    }
    RepaintView();
    ComputeCharPositions();
    GoToLine(Head()->line, 0);
}
