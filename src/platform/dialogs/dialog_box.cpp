// Making dialogs from their templates and running them: the modal loop, its
// end by WinDismissDlg, and WM_QUIT arriving while a dialog runs.
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <map>

#include "platform/windows/lasting.h"
#include "platform/windows/coordinates.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/controls/system_menu_internal.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// LoadDialog turns a registered template into a window with its controls, and both WinLoadDlg and
// WinDlgBox go through it. WinProcessDlg then shows the dialog and pumps messages until the
// DialogState kept here under its handle says it was dismissed. WinDismissDlg only records the
// result, sets that flag and hides the widget; the loop ends when it next tests its condition.
// Since a message handler may destroy the dialog, code that runs after messages looks the window
// or state up again by handle.
std::map<HWND, DialogState>& States()
{
    return layer::Lasting<std::map<HWND, DialogState>>();
}

// Dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height up.
struct DialogUnits {
    double x;
    double y;

    // Rounds each value to the nearest pixel, halves away from zero: at x = 1.75, 10 units give
    // 17.5 and so 18 pixels. The rectangle still counts y upwards from the bottom left.
    QRect ToPixels(LONG ux, LONG uy, LONG ucx, LONG ucy) const
    {
        return QRect(static_cast<int>(std::lround(ux * x)), static_cast<int>(std::lround(uy * y)),
                     static_cast<int>(std::lround(ucx * x)), static_cast<int>(std::lround(ucy * y)));
    }
};

// Measures the widget's own font, so the dialog widget must exist first. An average width of 8 and
// a height of 16 give 2 pixels per unit both ways; a 40 by 12 control is then 80 by 24 pixels.
DialogUnits UnitsOf(const QWidget* widget)
{
    const QFontMetricsF metrics(widget->font());
    return DialogUnits{metrics.averageCharWidth() / 4.0, metrics.height() / 8.0};
}

// A control given as owner stands for its top-level window. Null means the desktop or a handle
// without a widget.
QWidget* OwnerWindow(HWND owner)
{
    QWidget* widget = owner == HWND_DESKTOP ? nullptr : WidgetOf(owner);
    return widget ? widget->window() : nullptr;
}

void Place(HWND dialog, QWidget* widget, const LoadedDialog& tpl, const QRect& pixels)
{
    if (!(tpl.style & DS_CENTER)) {
        widget->setGeometry(ToQt(dialog, pixels.x(), pixels.y(), pixels.width(), pixels.height()));
        return;
    }
    // Centring uses only the template's size and ignores its position. A 200 by 100 dialog over an
    // owner frame of 400 by 300 at (100, 100) lands at (200, 200). A hidden owner counts as none,
    // and the primary screen is used.
    QRect area;
    if (QWidget* owner = OwnerWindow(Find(dialog)->owner); owner && owner->isVisible()) {
        area = owner->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    QRect placed(QPoint(0, 0), pixels.size());
    placed.moveCenter(area.center());
    widget->setGeometry(placed);
}

HWND FirstFocusableControl(HWND dialog)
{
    for (HWND child : ChildrenOf(dialog)) {
        const Window* window = Find(child);
        auto* control = dynamic_cast<ControlWidget*>(window->widget);
        if (control && control->FocusTarget() && (window->style & WS_TABSTOP) &&
            !(window->style & WS_DISABLED)) {
            return child;
        }
    }
    return NULLHANDLE;
}

// Dialogs whose windows were destroyed without WinDlgBox leave their state
// behind; handles are never reused, so it is only dropped.
void DropStatesOfDestroyedDialogs()
{
    for (auto it = States().begin(); it != States().end();) {
        // erase returns the following entry, so the walk goes on without touching the erased one.
        it = Find(it->first) ? std::next(it) : States().erase(it);
    }
}

void ShowWithFocus(HWND dialog, DialogState& state)
{
    QWidget* widget = WidgetOf(dialog);
    if (widget == nullptr) {
        return;
    }
    widget->show();
    widget->raise();
    widget->activateWindow();
    // FirstFocusableControl chose this control for having a focus target, hence no null test on it
    // here.
    if (auto* control = dynamic_cast<ControlWidget*>(WidgetOf(state.initialFocus))) {
        control->FocusTarget()->setFocus(Qt::OtherFocusReason);
    }
    // Cleared so that a later show, as when WinProcessDlg shows a loaded dialog again, does not
    // choose the focus anew.
    state.initialFocus = NULLHANDLE;
}

HWND LoadDialog(HWND owner, PFNWP proc, ULONG id, void* createParams, bool showIfVisible)
{
    const LoadedDialog* tpl = FindDialogTemplate(id);
    if (tpl == nullptr || proc == nullptr || QApplication::instance() == nullptr) {
        return NULLHANDLE;
    }
    DropStatesOfDestroyedDialogs();
    // The procedure is attached once the controls exist: a dialog procedure
    // hears WM_INITDLG first, not WM_CREATE or its controls' first texts.
    const HWND dialog = CreateLayerWindow(HWND_DESKTOP, kDialogClass, nullptr, 0, nullptr,
                                          tpl->style & ~WS_VISIBLE, QRect(), owner, id, nullptr, false);
    if (dialog == NULLHANDLE) {
        return NULLHANDLE;
    }
    auto* widget = new DialogWidget(dialog, OwnerWindow(owner));
    Find(dialog)->widget = widget;
    CreateSystemMenu(dialog);
    WinSetWindowText(dialog, tpl->title.c_str());
    const DialogUnits units = UnitsOf(widget);
    const QRect pixels = units.ToPixels(tpl->x, tpl->y, tpl->cx, tpl->cy);
    widget->setFixedSize(pixels.size());
    Place(dialog, widget, *tpl, pixels);
    for (const LoadedControl& control : tpl->controls) {
        if (CreateControl(dialog, control, units.ToPixels(control.x, control.y, control.cx, control.cy)) ==
            NULLHANDLE) {
            // No DialogState exists yet at this point, so destroying the window is enough.
            WinDestroyWindow(dialog);
            return NULLHANDLE;
        }
    }
    Find(dialog)->proc = proc;
    // The state must exist before WM_INITDLG, or WinDismissDlg called from the procedure would
    // fail. The reference stays good if the procedure loads further dialogs, as inserting into a
    // std::map moves no entries.
    DialogState& state = States()[dialog];
    const HWND focus = FirstFocusableControl(dialog);
    const bool focusTaken = WinSendMsg(dialog, WM_INITDLG, focus, reinterpret_cast<MPARAM>(createParams));
    if (Find(dialog) == nullptr) {
        return NULLHANDLE;  // the procedure destroyed its dialog
    }
    // A nonzero answer to WM_INITDLG means the procedure has set the focus itself.
    state.initialFocus = focusTaken ? NULLHANDLE : focus;
    // WinDlgBox passes false because WinProcessDlg does the showing, once modality is set.
    if (showIfVisible && (tpl->style & WS_VISIBLE) && !state.dismissed) {
        ShowWithFocus(dialog, state);
    }
    return dialog;
}

}  // namespace

// Also null for a destroyed window whose entry has not been dropped yet.
DialogState* FindDialogState(HWND dialog)
{
    const auto found = States().find(dialog);
    return found == States().end() || Find(dialog) == nullptr ? nullptr : &found->second;
}

// Gives nothing when `ended` became true, or the WM_QUIT message, undispatched, for the caller to
// handle. The condition is tested before the first wait, so a dialog that is already dismissed
// never blocks.
std::optional<QMSG> RunModalLoop(const std::function<bool()>& ended)
{
    QMSG msg{};
    while (!ended()) {
        if (!WinGetMsg(NULLHANDLE, &msg, NULLHANDLE, 0, 0)) {
            return msg;
        }
        WinDispatchMsg(NULLHANDLE, &msg);
    }
    return std::nullopt;
}

}  // namespace layer

HWND WinLoadDlg(HWND /*parent*/, HWND owner, PFNWP proc, HMODULE /*module*/, ULONG id,
                void* createParams)
{
    return layer::LoadDialog(owner, proc, id, createParams, true);
}

ULONG WinProcessDlg(HWND dialog)
{
    layer::DialogState* state = layer::FindDialogState(dialog);
    QWidget* widget = layer::WidgetOf(dialog);
    if (state == nullptr || widget == nullptr) {
        return 0;
    }
    // A dialog dismissed during WM_INITDLG is never shown; the loop below ends at once and its
    // result is returned.
    if (!state->dismissed) {
        // Modality takes effect only from the next show.
        widget->hide();
        const bool ownedByWindow = layer::OwnerWindow(layer::Find(dialog)->owner) != nullptr;
        widget->setWindowModality(ownedByWindow ? Qt::WindowModal : Qt::NonModal);
        layer::ShowWithFocus(dialog, *state);
    }
    const auto quit = layer::RunModalLoop([dialog] {
        const layer::DialogState* running = layer::FindDialogState(dialog);
        return running == nullptr || running->dismissed;
    });
    if (quit) {
        WinSendMsg(dialog, WM_QUIT, quit->mp1, quit->mp2);
        if (layer::DialogState* running = layer::FindDialogState(dialog); running && !running->dismissed) {
            WinDismissDlg(dialog, DID_CANCEL);
        }
        // Each nested dialog passes WM_QUIT outwards this way, after its own loop has ended.
        WinPostMsg(quit->hwnd, WM_QUIT, quit->mp1, quit->mp2);
    }
    // Answers 0 if the dialog was destroyed while its loop ran.
    state = layer::FindDialogState(dialog);
    return state ? state->result : 0;
}

ULONG WinDlgBox(HWND /*parent*/, HWND owner, PFNWP proc, HMODULE /*module*/, ULONG id,
                void* createParams)
{
    const HWND dialog = layer::LoadDialog(owner, proc, id, createParams, false);
    if (dialog == NULLHANDLE) {
        return 0;
    }
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    // The result is already copied, so the entry can go now instead of waiting for the sweep in
    // the next LoadDialog.
    layer::States().erase(dialog);
    return result;
}

BOOL WinDismissDlg(HWND dialog, ULONG result)
{
    layer::DialogState* state = layer::FindDialogState(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    state->dismissed = true;
    state->result = result;
    if (QWidget* widget = layer::WidgetOf(dialog)) {
        widget->hide();
    }
    // Wakes a loop that waits for Qt, should a message sent from another
    // thread have ended the dialog.
    WinPostMsg(NULLHANDLE, WM_NULL, 0, 0);
    return TRUE;
}
