// Static picture controls: a copy of a bitmap, centred, shown at its own
// size (a larger one is scaled down to fit).
#include <QLabel>
#include <QPixmap>

#include "platform/controls.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/graphics/bitmaps_internal.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

class PictureWidget : public ControlWidget {
public:
    PictureWidget(HWND hwnd, QWidget* dialog) : ControlWidget(hwnd, dialog), label_(new QLabel(this))
    {
        label_->setAlignment(Qt::AlignCenter);
        Hold(label_);
    }

    // A null image clears the label and the shown flag, so a later SM_QUERYHANDLE answers FALSE.
    void Show(HBITMAP bitmap)
    {
        const QImage* image = BitmapImage(bitmap);
        if (image == nullptr) {
            label_->clear();
            shown_ = false;
            return;
        }
        QPixmap picture = QPixmap::fromImage(*image);
        // Scaling happens if either side is too large, and keeps the proportions: a 200 by 100
        // picture in a 100 by 100 label becomes 100 by 50. The label's size is read at this
        // moment, so a later resize does not scale the picture again.
        if (picture.width() > label_->width() || picture.height() > label_->height()) {
            picture = picture.scaled(label_->size(), Qt::KeepAspectRatio);
        }
        label_->setPixmap(picture);
        shown_ = true;
    }

    bool Shown() const { return shown_; }

private:
    QLabel* label_;
    bool shown_ = false;
};

// Null when the window is gone, has no widget, or has a widget of another type; PictureProc checks
// for this before each use.
PictureWidget* PictureOf(HWND hwnd)
{
    Window* window = Find(hwnd);
    return window ? dynamic_cast<PictureWidget*>(window->widget) : nullptr;
}

}  // namespace

ControlWidget* MakePicture(HWND hwnd, QWidget* dialog, const LoadedControl& /*control*/)
{
    return new PictureWidget(hwnd, dialog);
}

MRESULT PictureProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    PictureWidget* picture = PictureOf(hwnd);
    switch (msg) {
    case SM_SETHANDLE:
        if (picture == nullptr) {
            return FALSE;
        }
        picture->Show(static_cast<HBITMAP>(mp1));
        return TRUE;
    case SM_QUERYHANDLE:
        // The answer tells whether a picture is shown. The bitmap's handle is not kept, so it
        // cannot be returned.
        return picture && picture->Shown() ? TRUE : FALSE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace layer
