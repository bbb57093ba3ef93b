// Static controls: text labels and the program's icon.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

constexpr int kIconSize = 32;

// Picks one horizontal and one vertical alignment. Centre wins over right and vertical centre over
// bottom when both bits are set; with none set the text sits at the top left. DT_RIGHT with
// DT_BOTTOM gives AlignRight and AlignBottom.
Qt::Alignment AlignmentOf(ULONG style)
{
    Qt::Alignment alignment = Qt::AlignLeft;
    if (style & DT_CENTER) {
        alignment = Qt::AlignHCenter;
    } else if (style & DT_RIGHT) {
        alignment = Qt::AlignRight;
    }
    if (style & DT_VCENTER) {
        return alignment | Qt::AlignVCenter;
    }
    return alignment | ((style & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
}

class StaticTextWidget : public ControlWidget {
public:
    StaticTextWidget(HWND hwnd, QWidget* dialog, ULONG style)
        : ControlWidget(hwnd, dialog), label_(new QLabel(this))
    {
        // Left to its default, QLabel guesses the format, and a text such as "<b>" could be taken
        // for markup and vanish from the label.
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(AlignmentOf(style));
        label_->setWordWrap((style & DT_WORDBREAK) != 0);
        Hold(label_);
    }

    void SetText(const std::string& cp932) override
    {
        // The window keeps the original bytes for the program to read back; the label gets only a
        // converted copy.
        ControlWidget::SetText(cp932);
        label_->setText(QString::fromStdString(cp932::ToUtf8(cp932)));
    }

private:
    QLabel* label_;
};

// The program's icon; the style's information icon stands in until the
// program registers one of its own.
class IconWidget : public ControlWidget {
public:
    // The icon is read once, here, so an application icon set later does not reach a control that
    // already exists. Text given to this control is stored in the window but not shown, as SetText
    // is not overridden.
    IconWidget(HWND hwnd, QWidget* dialog) : ControlWidget(hwnd, dialog)
    {
        auto* label = new QLabel(this);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull()) {
            icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        }
        // The size is an upper bound: QIcon may return a smaller pixmap, which the label then
        // centres.
        label->setPixmap(icon.pixmap(kIconSize, kIconSize));
        label->setAlignment(Qt::AlignCenter);
        Hold(label);
    }
};

// A titled frame.  The controls inside it are its siblings, made after it
// and so drawn over it; it takes no input.
class GroupBoxWidget : public ControlWidget {
public:
    GroupBoxWidget(HWND hwnd, QWidget* dialog) : ControlWidget(hwnd, dialog), box_(new QGroupBox(this))
    {
        // The attribute covers the group box inside as well, so mouse events pass by both to
        // whatever lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        box_->setFocusPolicy(Qt::NoFocus);
        Hold(box_);
    }

    void SetText(const std::string& cp932) override
    {
        ControlWidget::SetText(cp932);
        box_->setTitle(QString::fromStdString(cp932::ToUtf8(cp932)));
    }

private:
    QGroupBox* box_;
};

}  // namespace

ControlWidget* MakeGroupBox(HWND hwnd, QWidget* dialog, const LoadedControl& /*control*/)
{
    return new GroupBoxWidget(hwnd, dialog);
}

ControlWidget* MakeStaticText(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    return new StaticTextWidget(hwnd, dialog, control.style);
}

ControlWidget* MakeIcon(HWND hwnd, QWidget* dialog, const LoadedControl& /*control*/)
{
    return new IconWidget(hwnd, dialog);
}

// Text, icon and group box windows share this procedure and have no messages of their own.
// Pictures use PictureProc instead, because they answer the SM_* messages.
MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace layer
