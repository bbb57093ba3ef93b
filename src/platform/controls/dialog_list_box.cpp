// List boxes: CP932 items indexed by their position, with single, multiple
// or extended selection.  What the user does reaches the owner through the
// queue; a selection changed by LM_SELECTITEM and a scroll by LM_SETTOPINDEX
// are told before the message returns, and the program's other calls tell
// nothing (the Qt signals they cause are kept quiet).
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <vector>
#include <utility>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

constexpr int kBytesRole = Qt::UserRole;  // an item's exact CP932 text
constexpr int kMostItems = 0x7FFF;        // indexes travel as SHORT

MRESULT ShortResult(SHORT value) { return MRFROMLONG(static_cast<USHORT>(value)); }

QAbstractItemView::SelectionMode SelectionModeOf(ULONG style)
{
    if (style & LS_EXTENDEDSEL) {
        return QAbstractItemView::ExtendedSelection;
    }
    return (style & LS_MULTIPLESEL) ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection;
}

class ListBoxWidget : public ControlWidget {
public:
    ListBoxWidget(HWND hwnd, QWidget* dialog, ULONG style) : ControlWidget(hwnd, dialog), list_(new QListWidget(this))
    {
        list_->setSelectionMode(SelectionModeOf(style));
        // The top index is the vertical bar's value.
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list_->setHorizontalScrollBarPolicy((style & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list_->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        list_->installEventFilter(this);
        Hold(list_);
        QObject::connect(list_, &QListWidget::itemSelectionChanged, [this] { TellUser(LN_SELECT); });
        // Not itemActivated: some styles activate on a single click.
        QObject::connect(list_, &QListWidget::doubleClicked, [this](const QModelIndex& index) {
            if (index.isValid()) {
                TellUser(LN_ENTER);
            }
        });
        for (QScrollBar* bar : {list_->verticalScrollBar(), list_->horizontalScrollBar()}) {
            QObject::connect(bar, &QScrollBar::valueChanged, [this] { TellUser(LN_SCROLL); });
        }
    }

    ~ListBoxWidget() override
    {
        byProgram_ = true;  // a list going away tells nothing
        delete list_;
    }

    QWidget* FocusTarget() override { return list_; }

    MRESULT Count() const { return ShortResult(static_cast<SHORT>(list_->count())); }

    MRESULT Insert(SHORT where, PCSZ text)
    {
        if (text == nullptr || (where < 0 && where != LIT_END && where != LIT_SORTASCENDING &&
                                where != LIT_SORTDESCENDING)) {
            return ShortResult(LIT_ERROR);
        }
        if (list_->count() >= kMostItems) {
            return ShortResult(LIT_MEMERROR);
        }
        const std::string bytes(text);
        // An index past the end appends.
        const int row = where >= 0 ? std::min<int>(where, list_->count()) : RowFor(where, bytes);
        auto* item = new QListWidgetItem(QString::fromStdString(cp932::ToUtf8(bytes)));
        item->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        ByProgram([&] { list_->insertItem(row, item); });
        return ShortResult(static_cast<SHORT>(row));
    }

    MRESULT SetText(SHORT index, PCSZ text)
    {
        QListWidgetItem* item = list_->item(index);
        if (item == nullptr || text == nullptr) {
            return FALSE;
        }
        const std::string bytes(text);
        ByProgram([&] {
            item->setText(QString::fromStdString(cp932::ToUtf8(bytes)));
            item->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        });
        return TRUE;
    }

    MRESULT Delete(SHORT index)
    {
        if (list_->item(index) != nullptr) {
            ByProgram([&] {
                delete list_->takeItem(index);
                Settle();
            });
        }
        return Count();
    }

    MRESULT DeleteAll()
    {
        ByProgram([&] {
            list_->clear();
            Settle();
        });
        return TRUE;
    }

    MRESULT Select(SHORT index, bool select)
    {
        if (index == LIT_NONE) {
            return TellProgram(LN_SELECT, [&] { list_->clearSelection(); });
        }
        QListWidgetItem* item = list_->item(index);
        if (item == nullptr) {
            return FALSE;
        }
        return TellProgram(LN_SELECT, [&] {
            if (!select) {
                item->setSelected(false);
            } else if (list_->selectionMode() == QAbstractItemView::SingleSelection) {
                list_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            } else {
                // The others stay selected; keyboard moves go on from here.
                list_->setCurrentItem(item, QItemSelectionModel::Select);
            }
        });
    }

    MRESULT NextSelected(SHORT after) const
    {
        for (int row = after == LIT_FIRST ? 0 : after + 1; row >= 0 && row < list_->count(); ++row) {
            if (list_->item(row)->isSelected()) {
                return ShortResult(static_cast<SHORT>(row));
            }
        }
        return ShortResult(LIT_NONE);
    }

    MRESULT TextLength(SHORT index) const
    {
        const QListWidgetItem* item = list_->item(index);
        return item ? ShortResult(static_cast<SHORT>(Bytes(*item).size())) : ShortResult(LIT_ERROR);
    }

    // Cut at a character boundary to fit `room` bytes with the terminator.
    MRESULT CopyText(SHORT index, USHORT room, PSZ buffer) const
    {
        if (buffer == nullptr || room == 0) {
            return 0;
        }
        const QListWidgetItem* item = list_->item(index);
        const QByteArray bytes = item ? Bytes(*item) : QByteArray();
        const std::string_view text = CutToCharacters(std::string_view(bytes.data(), bytes.size()), room - 1u);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return text.size();
    }

    MRESULT SetTop(SHORT index)
    {
        if (list_->item(index) == nullptr) {
            return FALSE;
        }
        return TellProgram(LN_SCROLL, [&] {
            Settle();
            list_->verticalScrollBar()->setValue(index);
        });
    }

    MRESULT Top()
    {
        if (list_->count() == 0) {
            return ShortResult(LIT_NONE);
        }
        ByProgram([&] { Settle(); });
        return ShortResult(static_cast<SHORT>(list_->verticalScrollBar()->value()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != list_) {
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            TellUser(LN_SETFOCUS);
            return false;
        case QEvent::FocusOut:
            TellUser(LN_KILLFOCUS);
            return false;
        case QEvent::KeyPress: {
            // Enter is the list's: the list view would pass it on to the
            // dialog, which would press its default button as well.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                TellUser(LN_ENTER);
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    static QByteArray Bytes(const QListWidgetItem& item) { return item.data(kBytesRole).toByteArray(); }

    // Where a sorted insertion goes: after the items that sort equal.
    int RowFor(SHORT where, const std::string& bytes) const
    {
        if (where == LIT_END) {
            return list_->count();
        }
        const bool descending = where == LIT_SORTDESCENDING;
        int row = 0;
        for (; row < list_->count(); ++row) {
            const QByteArray other = Bytes(*list_->item(row));
            const int order = std::string_view(other.data(), other.size()).compare(bytes);
            if (descending ? order < 0 : order > 0) {
                break;
            }
        }
        return row;
    }

    // Lays the items out now, so that the scroll bars' ranges and values
    // change inside the program's call rather than in a later layout pass.
    void Settle() { list_->doItemsLayout(); }

    template <typename Change>
    void ByProgram(Change&& change)
    {
        const bool outer = std::exchange(byProgram_, true);
        change();
        byProgram_ = outer;
    }

    // Runs the program's change and sends `code` when it changed what the
    // code is about.
    template <typename Change>
    MRESULT TellProgram(USHORT code, Change&& change)
    {
        const auto before = State(code);
        ByProgram(change);
        if (State(code) != before) {
            NotifyControl(code, false);
        }
        return TRUE;
    }

    std::vector<int> State(USHORT code) const
    {
        if (code == LN_SCROLL) {
            return {list_->verticalScrollBar()->value(), list_->horizontalScrollBar()->value()};
        }
        std::vector<int> selected;
        for (int row = 0; row < list_->count(); ++row) {
            if (list_->item(row)->isSelected()) {
                selected.push_back(row);
            }
        }
        return selected;
    }

    void TellUser(USHORT code) const
    {
        if (!byProgram_) {
            NotifyControl(code, true);
        }
    }

    QListWidget* list_;
    bool byProgram_ = false;
};

}  // namespace

ControlWidget* MakeListBox(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    return new ListBoxWidget(hwnd, dialog, control.style);
}

MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* list = dynamic_cast<ListBoxWidget*>(WidgetOf(hwnd));
    if (list == nullptr) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    const auto index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        return list->Count();
    case LM_INSERTITEM:
        return list->Insert(index, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_SETITEMTEXT:
        return list->SetText(index, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_DELETEITEM:
        return list->Delete(index);
    case LM_DELETEALL:
        return list->DeleteAll();
    case LM_SELECTITEM:
        return list->Select(index, mp2 != FALSE);
    case LM_QUERYSELECTION:
        return list->NextSelected(index);
    case LM_QUERYITEMTEXTLENGTH:
        return list->TextLength(index);
    case LM_QUERYITEMTEXT:
        return list->CopyText(index, SHORT2FROMMP(mp1), static_cast<PSZ>(PVOIDFROMMP(mp2)));
    case LM_SETTOPINDEX:
        return list->SetTop(index);
    case LM_QUERYTOPINDEX:
        return list->Top();
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace layer
