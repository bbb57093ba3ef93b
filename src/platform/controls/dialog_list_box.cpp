// List boxes: CP932 items indexed by their position, with single, multiple
// or extended selection.  What the user does reaches the owner through the
// queue; a selection changed by LM_SELECTITEM and a scroll by LM_SETTOPINDEX
// are told before the message returns, and the program's other calls tell
// nothing (the Qt signals they cause are kept quiet).
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <optional>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/list_items.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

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
            QObject::connect(bar, &QScrollBar::valueChanged, [this] {
                if (!items_.LayoutPending()) {
                    TellUser(LN_SCROLL);
                }
            });
        }
    }

    ~ListBoxWidget() override
    {
        items_.Quieten();
        delete list_;
    }

    QWidget* FocusTarget() override { return list_; }

    void UpdatesResumed() override { items_.UpdatesResumed(); }

    MRESULT Take(ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        // A selection or a scroll the program made is told before it returns.
        const std::vector<int> before = msg == LM_SETTOPINDEX ? items_.ScrollPosition() : std::vector<int>{};
        const std::optional<MRESULT> answer = items_.Answer(msg, mp1, mp2);
        if (!answer) {
            return WinDefWindowProc(handle(), msg, mp1, mp2);
        }
        if (msg == LM_SELECTITEM && items_.SelectionChanged()) {
            NotifyControl(LN_SELECT, false);
        } else if (msg == LM_SETTOPINDEX && items_.ScrollPosition() != before) {
            NotifyControl(LN_SCROLL, false);
        }
        return *answer;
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
    void TellUser(USHORT code) const
    {
        if (!items_.ByProgram()) {
            NotifyControl(code, true);
        }
    }

    QListWidget* list_;
    ItemList items_{list_};
};

}  // namespace

ControlWidget* MakeListBox(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    return new ListBoxWidget(hwnd, dialog, control.style);
}

MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* list = dynamic_cast<ListBoxWidget*>(WidgetOf(hwnd));
    return list ? list->Take(msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace layer
