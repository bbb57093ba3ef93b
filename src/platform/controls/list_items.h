// The items of a list, as list boxes and combination boxes keep them: each
// holds its exact CP932 bytes beside the text Qt shows, indexes travel as
// SHORT, texts come back cut at a character boundary, and the Qt signals the
// program's own calls cause are kept quiet.  Private to the layer.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

class QListWidget;

namespace layer {

class ItemList {
public:
    explicit ItemList(QListWidget* list);

    // The answer to the LM_* message `msg`, or nothing for other messages.
    // LM_SELECTITEM and LM_SETTOPINDEX change quietly: the caller asks
    // SelectionChanged, or compares ScrollPosition around them, to tell.
    std::optional<MRESULT> Answer(ULONG msg, MPARAM mp1, MPARAM mp2);

    std::vector<int> SelectedRows() const;
    // Whether the last LM_SELECTITEM changed the selection.
    bool SelectionChanged() const { return selectionChanged_; }
    std::vector<int> ScrollPosition() const;  // vertical, horizontal
    // The bytes of item `row`; empty when there is none.
    std::string ItemText(int row) const;

    // While true, a program's call is running and Qt's signals tell nothing.
    bool ByProgram() const { return byProgram_; }

    template <typename Change>
    void AsProgram(Change&& change)
    {
        const bool outer = std::exchange(byProgram_, true);
        change();
        byProgram_ = outer;
    }

    // A list going away tells nothing.
    void Quieten() { byProgram_ = true; }

    // While the list's updates are off, its items are not laid out after
    // each deletion: the layout waits until they are on again, and scroll
    // bar changes meanwhile are the program's, not the user's.
    bool LayoutPending() const { return layoutPending_; }
    void UpdatesResumed() { AsProgram([&] { Settle(); }); }

private:
    MRESULT Insert(SHORT where, PCSZ text);
    MRESULT SetText(SHORT index, PCSZ text);
    MRESULT Delete(SHORT index);
    MRESULT DeleteAll();
    MRESULT Select(SHORT index, bool select);
    MRESULT NextSelected(SHORT after) const;
    MRESULT TextLength(SHORT index) const;
    MRESULT CopyText(SHORT index, USHORT room, PSZ buffer) const;
    MRESULT SetTop(SHORT index);
    MRESULT Top();
    MRESULT Count() const;
    // Lays the items out now, so that the scroll bars' ranges and values
    // change inside the program's call rather than in a later layout pass.
    void Settle();
    void JoinSelectionRanges();
    // Items are laid out as all of one size, the last item's, so that a
    // layout costs nothing per item; the last item carries the size of the
    // widest, so a long item in the middle can still be scrolled to.
    void Measure(int row);
    void CarryWidest();

    QListWidget* list_;
    bool byProgram_ = false;
    bool selectionChanged_ = false;
    int selectsSinceJoin_ = 0;
    bool layoutPending_ = false;
    int widest_ = 0;
    int tallest_ = 0;
};

}  // namespace layer
