#include "store/undo_journal.h"

#include <utility>

#include "core/editor_state.h"
#include "store/line_index.h"
#include "store/line_texts.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"
#include "store/text_store_lock.h"

namespace {

// Told when the bound first cuts a group, which can then be undone only in
// part: once for the journal's life, since one paste that pushes out many
// old groups, or typing on with a full journal, would otherwise raise a box
// for every group it cuts.
constexpr ULONG kUndoGroupCutMessage = 36;

struct JournalState {
    PtrList* journal = nullptr;
    std::int32_t groupCounter = 0;
    bool grouping = false;
    bool suspended = false;
    // The bound has cut a group since the journal began.
    bool cutTold = false;
};

JournalState& J()
{
    static JournalState state;
    return state;
}

void ReleaseRecord(UndoRecord* record)
{
    if (record != nullptr) {
        ReleaseOwnedText(record->text, record->owned != 0);
        PoolFree(record);
    }
}

// Makes room for one more record at the head.
void DropOldestIfFull(PtrList* journal)
{
    if (journal->count < kUndoJournalLimit) {
        return;
    }
    auto* dropped = static_cast<UndoRecord*>(PtrListRemoveTail(journal));
    if (dropped == nullptr) {
        return;
    }
    const auto* oldest = journal->tail != nullptr ? static_cast<UndoRecord*>(journal->tail->data) : nullptr;
    JournalState& j = J();
    if (oldest != nullptr && oldest->group == dropped->group && !j.cutTold) {
        j.cutTold = true;
        ReportMessage(kUndoGroupCutMessage);  // shown once the lock is let go
    }
    ReleaseRecord(dropped);
}

bool PushWithinBound(PtrList* journal, UndoRecord* record)
{
    DropOldestIfFull(journal);
    return PtrListPushBounded(journal, record, kUndoJournalLimit) != 0;
}

std::int32_t NextGroup()
{
    JournalState& j = J();
    // An ungrouped record gets a number of its own: taking the counter
    // unchanged would join it to the group that just ended.
    return j.grouping ? j.groupCounter : ++j.groupCounter;
}

}  // namespace

PtrList* UndoJournal() { return J().journal; }

UndoRecord* UndoRecordAt(const PtrList* list, std::int32_t n)
{
    if (list == nullptr || n < 0 || list->count < n + 1) {
        return nullptr;
    }
    const PtrNode* node = list->head;
    for (std::int32_t i = 0; i < n && node != nullptr; ++i) {
        node = node->next;
    }
    return node != nullptr ? static_cast<UndoRecord*>(node->data) : nullptr;
}

UndoTake RecordUndo(int kind, std::int32_t line, const LineEntry& entry)
{
    TextStoreGuard guard;
    if (J().suspended) {
        return UndoTake::NoJournal;
    }
    auto* record = static_cast<UndoRecord*>(PoolAlloc(sizeof(UndoRecord)));
    if (record == nullptr) {
        return UndoTake::Refused;
    }
    *record = UndoRecord{static_cast<std::uint16_t>(kind), entry.owned, entry.text, line, entry.length,
                         NextGroup()};
    if (!PushUndoRecord(record)) {
        PoolFree(record);
        return UndoTake::Refused;
    }
    return UndoTake::Taken;
}

void SuspendUndoRecording(bool suspended) { J().suspended = suspended; }
bool UndoRecordingSuspended() { return J().suspended; }

void OpenUndoGroup()
{
    TextStoreGuard guard;
    ++J().groupCounter;
    J().grouping = true;
}

void CloseUndoGroup()
{
    TextStoreGuard guard;
    J().grouping = false;
}

void ReleaseUndoRecord(UndoRecord* record)
{
    TextStoreGuard guard;
    ReleaseRecord(record);
}

PtrList* TakeUndoJournal()
{
    TextStoreGuard guard;
    return std::exchange(J().journal, nullptr);
}

void SetUndoJournal(PtrList* journal)
{
    TextStoreGuard guard;
    J().journal = journal;
}

bool PushUndoRecord(UndoRecord* record)
{
    TextStoreGuard guard;
    JournalState& j = J();
    if (j.journal == nullptr) {
        j.journal = PtrListInit(0);
        if (j.journal == nullptr) {
            return false;
        }
    }
    return PushWithinBound(j.journal, record);
}

void DropUndoJournal()
{
    TextStoreGuard guard;
    JournalState& j = J();
    if (j.journal == nullptr) {
        return;
    }
    while (j.journal->count > 0) {
        ReleaseRecord(static_cast<UndoRecord*>(PtrListRemoveHead(j.journal)));
    }
    PtrListDestroy(j.journal, 1);
    j.journal = nullptr;
    j.cutTold = false;
}
