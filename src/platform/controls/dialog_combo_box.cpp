// Combination boxes: an entry field with a list of CP932 items, the list
// always shown below the field (CBS_SIMPLE) or dropped down from an arrow
// beside it (CBS_DROPDOWN).  LM_* messages act on the list, EM_SETTEXTLIMIT
// and the window text on the field.  Choosing an item puts its text into the
// field.  What the user does is told through the queue; a selection made by
// LM_SELECTITEM and a text set by the program are told before the call
// returns.
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/cp932_validator.h"
#include "platform/controls/list_items.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

constexpr int kDroppedRows = 8;  // the most rows a dropped-down list shows at once

bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// The window's CP932 text is the master copy and edit_ only shows it: typing is stored from the
// field, while program texts and chosen items are stored first and then shown. Selections arrive
// by two paths, the list's signal for the user and Take for LM_SELECTITEM, and both end in
// TakeSelection.
class ComboBoxWidget : public ControlWidget {
public:
    ComboBoxWidget(HWND hwnd, QWidget* dialog, ULONG style)
        : ControlWidget(hwnd, dialog),
          edit_(new QLineEdit(this)),
          validator_(new Cp932Validator(edit_)),
          list_(new QListWidget(this)),
          dropDown_((style & CBS_DROPDOWN) != 0)
    {
        edit_->setValidator(validator_);
        edit_->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        edit_->installEventFilter(this);
        // Focus given to the box itself lands in the field; the list takes focus by click only, so
        // the box is a single tab stop.
        setFocusProxy(edit_);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list_->setFocusPolicy(Qt::ClickFocus);
        list_->installEventFilter(this);
        if (dropDown_) {
            LayOutDropDown();
        } else {
            auto* layout = new QVBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            layout->addWidget(edit_);
            layout->addWidget(list_, 1);
        }
        // textEdited comes for the user's edits but not for setText, so this stores without
        // writing the field again, which would move the cursor.
        QObject::connect(edit_, &QLineEdit::textEdited, [this](const QString& text) {
            Store(cp932::FromUtf8(text.toStdString()));
            TellUser(CBN_EFCHANGE);
        });
        // The signal also fires while a message changes the list; those changes are skipped here,
        // and Take reports an LM_SELECTITEM one itself.
        QObject::connect(list_, &QListWidget::itemSelectionChanged, [this] {
            if (!items_.ByProgram()) {
                TakeSelection(true);
            }
        });
        QObject::connect(list_, &QListWidget::itemClicked, [this] { CloseDropDown(); });
        QObject::connect(list_, &QListWidget::doubleClicked, [this](const QModelIndex& index) {
            if (index.isValid()) {
                CloseDropDown();
                TellUser(CBN_ENTER);
            }
        });
    }

    // The list is a Qt child and outlives items_, which goes with this class's members, so the
    // quieting has to happen here while both still exist.
    ~ComboBoxWidget() override { items_.Quieten(); }

    QWidget* FocusTarget() override { return edit_; }

    void SetText(const std::string& cp932) override
    {
        ShowInField(cp932);
        NotifyControl(CBN_EFCHANGE, false);
    }

    MRESULT Take(ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        switch (msg) {
        case EM_SETTEXTLIMIT:
            SetLimit(SHORT1FROMMP(mp1));
            return TRUE;
        case EM_QUERYCHANGED:
            // Asking clears the flag, so a second query answers FALSE until the text is stored
            // again.
            return std::exchange(changed_, false) ? TRUE : FALSE;
        default:
            break;
        }
        const std::optional<MRESULT> answer = items_.Answer(msg, mp1, mp2);
        if (!answer) {
            return WinDefWindowProc(handle(), msg, mp1, mp2);
        }
        // Told only after the list has taken the selection, so the item's text is in the field
        // when the owner hears of it.
        if (msg == LM_SELECTITEM && items_.SelectionChanged()) {
            TakeSelection(false);
        }
        return *answer;
    }

    // The drop-down list under the field; a simple box's list is always shown.
    bool OpenDropDown()
    {
        if (!dropDown_) {
            return false;
        }
        // An empty list still drops one row high, 5 items give 5 rows and 30 give 8. Without items
        // sizeHintForRow answers -1, and the field's height less 4 serves as the row height.
        const int rows = std::clamp(list_->count(), 1, kDroppedRows);
        const int rowHeight = std::max(list_->sizeHintForRow(0), edit_->height() - 4);
        list_->resize(width(), rows * rowHeight + 2 * list_->frameWidth());
        // The dropped list is a window of its own, so it needs screen coordinates: the box's lower
        // left corner.
        list_->move(mapToGlobal(QPoint(0, height())));
        list_->show();
        list_->setFocus();
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (watched == edit_) {
            return FieldKey(key);
        }
        if (watched == list_) {
            return ListKey(key);
        }
        return false;
    }

private:
    void LayOutDropDown()
    {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        QObject::connect(arrow, &QToolButton::clicked, [this] { OpenDropDown(); });
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(edit_, 1);
        layout->addWidget(arrow);
        // As a popup the list becomes a top-level window; the isWindow tests below tell a
        // drop-down box from a simple one by this.
        list_->setWindowFlags(Qt::Popup);
        list_->hide();
    }

    // Enter is the box's, never the dialog's default button; the arrows walk
    // the list; Alt+Down and F4 drop it down.
    bool FieldKey(const QKeyEvent& key)
    {
        if (IsEnter(key)) {
            TellUser(CBN_ENTER);
            return true;
        }
        // Tested before the plain arrows, because Alt+Down is a Key_Down too. A simple box has
        // nothing to open, so the key passes on unhandled.
        if (key.key() == Qt::Key_F4 || (key.key() == Qt::Key_Down && (key.modifiers() & Qt::AltModifier))) {
            return OpenDropDown();
        }
        if ((key.key() == Qt::Key_Down || key.key() == Qt::Key_Up) && list_->count() > 0) {
            const int row = SelectedRow();
            const int step = key.key() == Qt::Key_Down ? 1 : -1;
            // With nothing selected either arrow goes to row 0; among 5 items Down on row 4 stays
            // at 4. A real move raises the list's selection signal, which fills the field and
            // tells the owner.
            const int next = row < 0 ? 0 : std::clamp(row + step, 0, list_->count() - 1);
            list_->setCurrentRow(next, QItemSelectionModel::ClearAndSelect);
            return true;
        }
        return false;
    }

    bool ListKey(const QKeyEvent& key)
    {
        if (IsEnter(key)) {
            if (list_->isWindow()) {
                CloseDropDown();
            } else {
                TellUser(CBN_ENTER);
            }
            return true;
        }
        // Escape closes only a dropped list and keeps the item reached, whose text is already in
        // the field; otherwise the key goes on.
        if (key.key() == Qt::Key_Escape && list_->isWindow() && list_->isVisible()) {
            CloseDropDown();
            return true;
        }
        return false;
    }

    void CloseDropDown()
    {
        if (list_->isWindow() && list_->isVisible()) {
            list_->hide();
            edit_->setFocus();
        }
    }

    int SelectedRow() const
    {
        const std::vector<int> rows = items_.SelectedRows();
        return rows.empty() ? -1 : rows.front();
    }

    void SetLimit(std::size_t limit)
    {
        limit_ = limit;
        validator_->SetLimit(limit);
        // A text already too long is cut at once through SetText, which also sends CBN_EFCHANGE; a
        // text that fits is left alone and nothing is sent.
        if (limit_ != 0 && FieldText().size() > limit_) {
            SetText(FieldText());
        }
    }

    // The chosen item's text goes into the field; CBN_LBSELECT tells it.
    void TakeSelection(bool byUser)
    {
        // With no row selected the field keeps its text, but the owner is still told. A selection
        // sends no CBN_EFCHANGE, as ShowInField notifies nobody.
        const int row = SelectedRow();
        if (row >= 0) {
            ShowInField(items_.ItemText(row));
        }
        NotifyControl(CBN_LBSELECT, byUser);
    }

    std::string FieldText() const
    {
        const Window* window = Find(handle());
        return window ? window->text : std::string();
    }

    void Store(const std::string& cp932)
    {
        // The base version is named on purpose: this class's SetText would rewrite the field and
        // notify the owner.
        ControlWidget::SetText(cp932);
        changed_ = true;
    }

    void ShowInField(const std::string& cp932)
    {
        // The cut comes before storing, and the field is then filled from the stored text, so the
        // two cannot differ in length.
        Store(std::string(limit_ == 0 ? cp932 : CutToCharacters(cp932, limit_)));
        const QSignalBlocker quiet(edit_);
        edit_->setText(QString::fromStdString(cp932::ToUtf8(FieldText())));
    }

    void TellUser(USHORT code) const
    {
        // Nothing is posted as the user's doing while a message is changing the list.
        if (!items_.ByProgram()) {
            NotifyControl(code, true);
        }
    }

    QLineEdit* edit_;
    Cp932Validator* validator_;
    QListWidget* list_;
    bool dropDown_;
    // Must stay declared after list_, since members are built in this order and items_ is given
    // that pointer.
    ItemList items_{list_};
    std::size_t limit_ = 0;
    bool changed_ = false;
};

}  // namespace

ControlWidget* MakeComboBox(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    return new ComboBoxWidget(hwnd, dialog, control.style);
}

// False for a window that is not a combination box and for a simple box.
bool OpenComboBoxList(HWND hwnd)
{
    auto* box = dynamic_cast<ComboBoxWidget*>(WidgetOf(hwnd));
    return box != nullptr && box->OpenDropDown();
}

MRESULT ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* box = dynamic_cast<ComboBoxWidget*>(WidgetOf(hwnd));
    return box ? box->Take(msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace layer
