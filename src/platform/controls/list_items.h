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
    explicit ItemList(QListWidget* list) : list_(list) {}

    // The answer to the LM_* message `msg`, or nothing for other messages.
    // LM_SELECTITEM and LM_SETTOPINDEX change quietly: the caller compares
    // SelectedRows or TopRows around them to tell what changed.
    std::optional<MRESULT> Answer(ULONG msg, MPARAM mp1, MPARAM mp2);

    std::vector<int> SelectedRows() const;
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

    QListWidget* list_;
    bool byProgram_ = false;
};

}  // namespace layer
