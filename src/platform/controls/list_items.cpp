/*
 * Carries out the LM_* list messages on a QListWidget. Answer unpacks the parameters and hands
 * each message to one method, and indexes, counts and error codes go back as 16-bit values.
 * Methods that change the list do so inside AsProgram, so signal handlers that ask ByProgram can
 * stay silent. Inserting an item or changing its text measures that item and passes the largest
 * size seen to the last one. Deleting, and setting or reading the top index, settles the layout so
 * that the scroll bar is up to date.
 */
#include "platform/controls/list_items.h"

#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_internal.h"

namespace layer {
namespace {

constexpr int kBytesRole = Qt::UserRole;  // an item's exact CP932 text
constexpr int kMostItems = 0x7FFF;        // indexes travel as SHORT

// Going through USHORT prevents sign extension: -1 comes back as 0xFFFF in the low half with the
// high half zero, not as 0xFFFFFFFF.
MRESULT ShortResult(SHORT value) { return MRFROMLONG(static_cast<USHORT>(value)); }

QByteArray Bytes(const QListWidgetItem& item) { return item.data(kBytesRole).toByteArray(); }

// Sets the shown text and the exact bytes together, so the two cannot drift apart. Readers take
// the bytes, never the converted text.
void SetBytes(QListWidgetItem& item, std::string_view bytes)
{
    item.setText(QString::fromStdString(cp932::ToUtf8(std::string(bytes))));
    item.setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Where a new item goes: at an index (past the end appends), at the end, or
// sorted after the items that sort equal.  -1 for any other `where`.
int InsertionRow(const QListWidget& list, SHORT where, std::string_view bytes)
{
    if (where >= 0) {
        return std::min<int>(where, list.count());
    }
    if (where == LIT_END) {
        return list.count();
    }
    if (where != LIT_SORTASCENDING && where != LIT_SORTDESCENDING) {
        return -1;
    }
    const bool descending = where == LIT_SORTDESCENDING;
    int row = 0;
    // Stops at the first item that sorts beyond the new one, comparing bytes and not by language
    // rules. Inserting "B" into "A", "B", "B", "C" in ascending order gives row 3. The result is
    // sorted only if the list already was.
    for (; row < list.count(); ++row) {
        const QByteArray other = Bytes(*list.item(row));
        const int order = std::string_view(other.data(), other.size()).compare(bytes);
        if (descending ? order < 0 : order > 0) {
            break;
        }
    }
    return row;
}

}  // namespace

ItemList::ItemList(QListWidget* list) : list_(list) { list_->setUniformItemSizes(true); }

std::optional<MRESULT> ItemList::Answer(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The index is read as signed because special positions such as LIT_END are negative and must
    // not turn into large row numbers.
    const auto index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        return Count();
    case LM_INSERTITEM:
        return Insert(index, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_SETITEMTEXT:
        return SetText(index, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_DELETEITEM:
        return Delete(index);
    case LM_DELETEALL:
        return DeleteAll();
    case LM_SELECTITEM:
        return Select(index, mp2 != FALSE);
    case LM_QUERYSELECTION:
        return NextSelected(index);
    case LM_QUERYITEMTEXTLENGTH:
        return TextLength(index);
    case LM_QUERYITEMTEXT:
        return CopyText(index, SHORT2FROMMP(mp1), static_cast<PSZ>(PVOIDFROMMP(mp2)));
    case LM_SETTOPINDEX:
        return SetTop(index);
    case LM_QUERYTOPINDEX:
        return Top();
    default:
        return std::nullopt;
    }
}

std::vector<int> ItemList::SelectedRows() const
{
    std::vector<int> selected;
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->isSelected()) {
            selected.push_back(row);
        }
    }
    return selected;
}

std::vector<int> ItemList::ScrollPosition() const
{
    return {list_->verticalScrollBar()->value(), list_->horizontalScrollBar()->value()};
}

std::string ItemList::ItemText(int row) const
{
    const QListWidgetItem* item = list_->item(row);
    const QByteArray bytes = item ? Bytes(*item) : QByteArray();
    return std::string(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

MRESULT ItemList::Count() const { return ShortResult(static_cast<SHORT>(list_->count())); }

MRESULT ItemList::Insert(SHORT where, PCSZ text)
{
    // A null text is treated like an unknown position: both give -1 and so LIT_ERROR, before
    // anything is allocated.
    const int row = text ? InsertionRow(*list_, where, text) : -1;
    if (row < 0) {
        return ShortResult(LIT_ERROR);
    }
    if (list_->count() >= kMostItems) {
        return ShortResult(LIT_MEMERROR);
    }
    auto* item = new QListWidgetItem();
    SetBytes(*item, text);
    AsProgram([&] {
        // The list owns the item from here on. It is measured only after insertion because the
        // delegate needs its model index.
        list_->insertItem(row, item);
        Measure(row);
        CarryWidest();
    });
    return ShortResult(static_cast<SHORT>(row));
}

MRESULT ItemList::SetText(SHORT index, PCSZ text)
{
    QListWidgetItem* item = list_->item(index);
    if (item == nullptr || text == nullptr) {
        return FALSE;
    }
    AsProgram([&] {
        SetBytes(*item, text);
        // The item may carry a size hint from CarryWidest. Unless it is cleared, the delegate
        // would return that stored size instead of measuring the new text.
        item->setData(Qt::SizeHintRole, QVariant());
        Measure(index);
        CarryWidest();
    });
    return TRUE;
}

MRESULT ItemList::Delete(SHORT index)
{
    // An index without an item changes nothing, and the answer is the unchanged count.
    if (list_->item(index) != nullptr) {
        AsProgram([&] {
            // takeItem hands ownership back, so the item must be deleted here. If it was the last
            // one, CarryWidest then gives the size to the new last item.
            delete list_->takeItem(index);
            CarryWidest();
            Settle();
        });
    }
    return Count();
}

MRESULT ItemList::DeleteAll()
{
    AsProgram([&] {
        list_->clear();
        // Deleting a single item never shrinks these maxima; only emptying the list starts them
        // again from zero.
        widest_ = tallest_ = 0;
        Settle();
    });
    return TRUE;
}

// LIT_NONE clears the whole selection, whatever the select argument says. The change flag is
// worked out before the list is touched, since afterwards the old state is lost, and it stays
// false when the index names no item.
MRESULT ItemList::Select(SHORT index, bool select)
{
    selectionChanged_ = false;
    if (index == LIT_NONE) {
        selectionChanged_ = list_->selectionModel()->hasSelection();
        AsProgram([&] { list_->clearSelection(); });
        return TRUE;
    }
    QListWidgetItem* item = list_->item(index);
    if (item == nullptr) {
        return FALSE;
    }
    // One item decides: a single selection holds no other.
    selectionChanged_ = item->isSelected() != select;
    AsProgram([&] {
        if (!select) {
            item->setSelected(false);
        } else if (list_->selectionMode() == QAbstractItemView::SingleSelection) {
            // Makes the item current and drops the previous selection in one step, so two items
            // are never selected at once.
            list_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        } else {
            // The others stay selected; keyboard moves go on from here.
            list_->setCurrentItem(item, QItemSelectionModel::Select);
            JoinSelectionRanges();
        }
    });
    return TRUE;
}

// Qt keeps one range per item selected and looks through all of them for
// every question, so selecting item after item would cost the square of
// their number: now and then the ranges are joined into runs of rows.
void ItemList::JoinSelectionRanges()
{
    constexpr int kRangesKept = 32;
    // Counts selecting calls, not ranges, so the joining work is done on every 32nd call.
    if (++selectsSinceJoin_ < kRangesKept) {
        return;
    }
    selectsSinceJoin_ = 0;
    QItemSelectionModel* model = list_->selectionModel();
    std::vector<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : model->selection()) {
        runs.emplace_back(range.top(), range.bottom());
    }
    // Sorting by first row is required, as the loop below compares a range only with the run just
    // before it.
    std::sort(runs.begin(), runs.end());
    QItemSelection joined;
    for (std::size_t k = 0; k < runs.size();) {
        auto [top, bottom] = runs[k];
        // The + 1 joins neighbouring rows as well as overlapping ones: (3,3), (4,4) and (7,7)
        // become (3,4) and (7,7).
        for (++k; k < runs.size() && runs[k].first <= bottom + 1; ++k) {
            bottom = std::max(bottom, runs[k].second);
        }
        joined.select(list_->model()->index(top, 0), list_->model()->index(bottom, 0));
    }
    model->select(joined, QItemSelectionModel::ClearAndSelect);
}

// The caller walks the selection by passing back the last answer. With rows 2 and 5 selected,
// LIT_FIRST gives 2, then 2 gives 5, and 5 gives LIT_NONE. A negative starting row ends the search
// at once.
MRESULT ItemList::NextSelected(SHORT after) const
{
    for (int row = after == LIT_FIRST ? 0 : after + 1; row >= 0 && row < list_->count(); ++row) {
        if (list_->item(row)->isSelected()) {
            return ShortResult(static_cast<SHORT>(row));
        }
    }
    return ShortResult(LIT_NONE);
}

MRESULT ItemList::TextLength(SHORT index) const
{
    const QListWidgetItem* item = list_->item(index);
    return item ? ShortResult(static_cast<SHORT>(Bytes(*item).size())) : ShortResult(LIT_ERROR);
}

// The room includes the closing zero. With room 4 and two double-byte characters, at most 3 bytes
// may be text, so one character (2 bytes) and the zero are written and 2 is returned. A missing
// item gives an empty string and 0.
MRESULT ItemList::CopyText(SHORT index, USHORT room, PSZ buffer) const
{
    if (buffer == nullptr || room == 0) {
        return 0;
    }
    // The text view below points into this string, so it must stay a named local until the copy is
    // done.
    const std::string bytes = ItemText(index);
    const std::string_view text = CutToCharacters(bytes, room - 1u);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return text.size();
}

MRESULT ItemList::SetTop(SHORT index)
{
    if (list_->item(index) == nullptr) {
        return FALSE;
    }
    AsProgram([&] {
        // A scroll bar clamps its value to its current range. Laying out first makes the range
        // match the items, or a jump to a newly added row could stop short.
        Settle();
        list_->verticalScrollBar()->setValue(index);
    });
    return TRUE;
}

// Cannot be const, since reading the position may first need a layout. An empty list has no top
// item and answers LIT_NONE.
MRESULT ItemList::Top()
{
    if (list_->count() == 0) {
        return ShortResult(LIT_NONE);
    }
    AsProgram([&] { Settle(); });
    return ShortResult(static_cast<SHORT>(list_->verticalScrollBar()->value()));
}

// Only raises the maxima. Items 80, 120 and 60 wide leave widest_ at 120, and CarryWidest then
// gives the last item 120 instead of its own 60.
void ItemList::Measure(int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list_);
    option.font = list_->font();
    const QSize size = list_->itemDelegate()->sizeHint(option, list_->model()->index(row, 0));
    widest_ = std::max(widest_, size.width());
    tallest_ = std::max(tallest_, size.height());
}

void ItemList::CarryWidest()
{
    if (list_->count() > 0) {
        list_->item(list_->count() - 1)->setData(Qt::SizeHintRole, QSize(widest_, tallest_));
    }
}

// With updates off this only marks the layout as pending. The flag is decided afresh on each call,
// so the call from UpdatesResumed clears it and does the postponed layout.
void ItemList::Settle()
{
    layoutPending_ = !list_->updatesEnabled();
    if (!layoutPending_) {
        list_->doItemsLayout();
    }
}

}  // namespace layer
