#include "store/undo_snapshot.h"

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/editor_state.h"
#include "store/document_title.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/line_texts.h"
#include "store/ptr_list.h"
#include "store/text_store_lock.h"
#include "store/undo_journal.h"

namespace {

struct Snapshot {
    bool taken = false;
    LineIndex* lines = nullptr;
    PtrList* savedJournal = nullptr;  // null when there was none
    PtrList* shown = nullptr;         // its records, shared
    PtrList* asideJumpList = nullptr;
    bool modified = false;     // the text's flag when the snapshot was taken
    std::uint32_t writes = 0;  // and its count of writes
};

Snapshot& S()
{
    static Snapshot snapshot;
    return snapshot;
}

std::vector<const char*> OwnedTexts(const LineIndex* index)
{
    std::vector<const char*> texts;
    const std::int32_t count = index->count.load(std::memory_order_relaxed);
    for (LineEntryWalk line(index->entries, 0); line.index() <= count; ++line) {  // the open line too
        if (line->owned != 0 && line->text != nullptr) {
            texts.push_back(line->text);
        }
    }
    return texts;
}

// The pool texts the text's lines and the journal's records point at.  Only
// edited lines own theirs, so the set stays small for a large file.
std::unordered_set<const char*> TextsInUse()
{
    std::unordered_set<const char*> inUse;
    for (const char* text : OwnedTexts(g_editor.text.lines)) {
        inUse.insert(text);
    }
    if (const PtrList* journal = UndoJournal()) {
        for (const PtrNode* node = journal->head; node != nullptr; node = node->next) {
            const auto* record = static_cast<const UndoRecord*>(node->data);
            if (record->owned != 0) {
                inUse.insert(record->text);
            }
        }
    }
    return inUse;
}

void RestoreJumpList(PtrList* aside)
{
    PtrListDestroy(g_editor.lists.jumpList, 1);
    g_editor.lists.jumpList = aside;
}

// Puts the records made meanwhile on the old journal, oldest first; what
// cannot be placed is released.
void StackOnto(PtrList* meanwhile)
{
    bool placing = true;
    while (meanwhile != nullptr && meanwhile->count > 0) {
        auto* record = static_cast<UndoRecord*>(PtrListRemoveTail(meanwhile));
        placing = placing && PushUndoRecord(record);
        if (!placing) {
            ReleaseUndoRecord(record);
        }
    }
}

void ReleaseAll(PtrList* records)
{
    while (records != nullptr && records->count > 0) {
        ReleaseUndoRecord(static_cast<UndoRecord*>(PtrListRemoveHead(records)));
    }
}

// The snapshot's lines become the text's again.
void SwitchBackToSnapshotLines(LineIndex* snapshotLines)
{
    LineIndex* current = g_editor.text.lines;
    g_editor.text.lines = snapshotLines;
    g_editor.text.buffer->index = snapshotLines;
    g_editor.text.buffer->dirty = 0;
    LineIndexDestroy(current, 1);
}

void SetModified(bool modified)
{
    g_editor.text.documentModified = modified;
    UpdateTitle();
    if (modified) {
        MarkTitleModified();
    }
}

}  // namespace

bool TakeUndoSnapshot()
{
    WaitForIndexer();
    if (!CommitLine()) {
        return false;
    }
    TextStoreGuard guard;
    Snapshot& s = S();
    if (s.taken) {
        return true;
    }
    LineIndex* lines = LineIndexCopy(g_editor.text.lines);
    PtrList* shown = PtrListInit(0);
    if (lines == nullptr || shown == nullptr) {
        LineIndexDestroy(lines, 1);
        PtrListDestroy(shown, 1);
        return false;
    }
    PtrList* journal = UndoJournal();
    if (journal != nullptr && PtrListCopy(shown, journal) == 0) {
        LineIndexDestroy(lines, 1);
        PtrListDestroy(shown, 1);
        return false;
    }
    HoldTextReleases();
    s = Snapshot{true, lines, TakeUndoJournal(), shown, g_editor.lists.jumpList, g_editor.text.documentModified,
                 g_editor.text.writes};
    g_editor.lists.jumpList = nullptr;
    return true;
}

bool UndoSnapshotTaken() { return S().taken; }

PtrList* UndoRecordsShown() { return S().taken ? S().shown : nullptr; }

void FinishUndoSnapshot(bool keep)
{
    TextStoreGuard guard;
    Snapshot& s = S();
    if (!s.taken) {
        return;
    }
    const Snapshot taken = std::exchange(s, Snapshot{});
    RestoreJumpList(taken.asideJumpList);
    PtrListDestroy(taken.shown, 1);
    PtrList* meanwhile = TakeUndoJournal();
    SetUndoJournal(taken.savedJournal);
    // Texts only the side being dropped may still point at.
    std::vector<const char*> candidates;
    if (keep) {
        candidates = OwnedTexts(taken.lines);
        LineIndexDestroy(taken.lines, 1);
        StackOnto(meanwhile);
    } else {
        candidates = OwnedTexts(g_editor.text.lines);
        SwitchBackToSnapshotLines(taken.lines);
        ReleaseAll(meanwhile);
        // The text is as it was; the file is too unless it was written since.
        SetModified(taken.modified || g_editor.text.writes != taken.writes);
    }
    PtrListDestroy(meanwhile, 1);
    for (const char* text : candidates) {
        ReleaseOwnedText(text, true);  // held with the rest
    }
    ReleaseHeldTexts(TextsInUse());
}
