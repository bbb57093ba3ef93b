// The input method: committed text becomes WM_CHAR, the preedit goes to the
// frame's input-method area, and the conversion window follows the position
// the window gives.  Qt asks for that position at any moment and cannot wait
// for a procedure, so the layer asks the window from its queue (when the
// text cursor moves and when a conversion starts) and answers Qt from what
// it last heard.
#include "platform/input_method.h"
#include "platform/windows/lasting.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>

#include "platform/cp932.h"
#include "platform/graphics/graphics_state.h"
#include "platform/input/input_method_internal.h"
#include "platform/keyboard.h"
#include "platform/windows/point_coordinates.h"
#include "platform/windows/queued_calls.h"
#include "platform/win.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

struct InputState {
    std::optional<QRect> conversion;  // the window's answer, Qt coordinates
    std::optional<QRect> cursor;      // its text cursor as last drawn
    std::optional<QRect> popup;       // the preedit popup while shown, Qt coordinates
    bool askPending = false;
    bool preediting = false;
};

// The preedit as the input-method area receives it, kept until the next one.
struct Preedit {
    HWND window = NULLHANDLE;
    std::string text;
    PreeditControlData data{};
};

struct InputTables {
    std::map<HWND, InputState> windows;  // windows with the input method on
    Preedit preedit;
};

InputTables& T()
{
    return layer::Lasting<InputTables>();
}

const char kPopupName[] = "tessera-preedit-popup";

void PlacePopup(HWND owner);

std::optional<QRect> ConversionRect(HWND hwnd)
{
    auto it = T().windows.find(hwnd);
    if (it == T().windows.end()) {
        return std::nullopt;
    }
    return it->second.conversion ? it->second.conversion : it->second.cursor;
}

// What the input method is told to keep clear: the conversion position and,
// while it is shown, the preedit popup beside it, so that the input method's
// own window never covers the unconfirmed text.
std::optional<QRect> KeepClearRect(HWND hwnd)
{
    const std::optional<QRect> at = ConversionRect(hwnd);
    auto it = T().windows.find(hwnd);
    if (!at || it == T().windows.end() || !it->second.popup) {
        return at;
    }
    return at->united(*it->second.popup);
}

void TellInputMethod(HWND hwnd)
{
    QWidget* widget = WidgetOf(hwnd);
    if (widget && widget->hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
}

void AskConversionPosition(HWND hwnd)
{
    auto entry = T().windows.find(hwnd);
    if (entry == T().windows.end() || entry->second.askPending) {
        return;
    }
    entry->second.askPending = RunFromQueue([hwnd] {
        RECTL rect{};
        const bool given = WinSendMsg(hwnd, WM_QUERYCONVERTPOS, MPFROMP(&rect), 0) == 1;
        auto it = T().windows.find(hwnd);
        QWidget* widget = WidgetOf(hwnd);
        if (it == T().windows.end() || widget == nullptr) {
            return;
        }
        it->second.askPending = false;
        const std::optional<QRect> conversion =
            given ? std::optional(QtRectFromWindow(*widget, rect)) : std::nullopt;
        if (conversion != it->second.conversion) {
            it->second.conversion = conversion;
            TellInputMethod(hwnd);
            PlacePopup(hwnd);
        }
    });
}

HWND FrameOf(HWND hwnd)
{
    for (Window* window = Find(hwnd); window != nullptr; window = Find(window->parent)) {
        if (window->parent == HWND_DESKTOP) {
            return window->handle;
        }
    }
    return NULLHANDLE;
}

// Where the preedit's cursor stands: Qt's Cursor attribute, else visibly at
// the end of the preedit.
void PlacePreeditCursor(const QInputMethodEvent& event, PreeditControlData* data)
{
    const QString& preedit = event.preeditString();
    qsizetype position = preedit.size();
    bool visible = true;
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            position = std::clamp<qsizetype>(attribute.start, 0, preedit.size());
            visible = attribute.length != 0;
        }
    }
    data->cursorOffset =
        static_cast<ULONG>(cp932::FromUtf16(preedit.left(position).toStdU16String()).size());
    data->cursorStyle = visible ? CURSOR_FLASH : PREEDIT_CURSOR_HIDDEN;
}

void SendPreedit(HWND hwnd, const QInputMethodEvent& event)
{
    const HWND pecic = WinWindowFromID(FrameOf(hwnd), FID_DBE_PECIC);
    if (pecic == NULLHANDLE) {
        return;
    }
    Preedit& preedit = T().preedit;
    preedit.window = hwnd;
    preedit.text = cp932::FromUtf16(event.preeditString().toStdU16String());
    preedit.data.code = kPreeditControlCode;
    preedit.data.length = static_cast<ULONG>(preedit.text.size());
    preedit.data.text = preedit.text.data();
    PlacePreeditCursor(event, &preedit.data);
    WinPostMsg(pecic, WM_SETWINDOWPARAMS, MPFROMP(&preedit.data), 0);
}

// One WM_CHAR per character, as if each had been typed.
void PostCommitted(HWND hwnd, const QString& committed)
{
    for (char32_t c : committed.toUcs4()) {
        std::string bytes;
        if (!cp932::FromUtf8Exact(QString::fromUcs4(&c, 1).toStdString(), &bytes) || bytes.empty()) {
            WinAlarm(HWND_DESKTOP, WA_ERROR);
            continue;
        }
        const auto lead = static_cast<unsigned char>(bytes[0]);
        const auto trail = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
        CharMsg key;
        key.flags = KC_CHAR;
        key.character = static_cast<USHORT>(lead | (trail << 8));
        WinPostMsg(hwnd, WM_CHAR, CharMsgMp1(key), CharMsgMp2(key));
    }
}

QLabel* PopupOf(const QWidget* frame)
{
    return frame ? frame->findChild<QLabel*>(kPopupName, Qt::FindDirectChildrenOnly) : nullptr;
}

// Notes where the popup stands (nothing: hidden) and tells the input method
// when that changes what it must keep clear.
void NotePopupArea(HWND owner, std::optional<QRect> area)
{
    auto it = T().windows.find(owner);
    if (it == T().windows.end() || it->second.popup == area) {
        return;
    }
    it->second.popup = area;
    TellInputMethod(owner);
}

// The popup stands just above the conversion position, left edges lined
// up, so the input method's window can open below the line as usual; where
// the screen's top leaves no room, just below it.
QPoint PopupPlace(const QWidget& window, const QRect& at, const QSize& size)
{
    const QPoint above = window.mapToGlobal(at.topLeft()) - QPoint(0, size.height());
    const QScreen* screen = window.screen();
    if (screen == nullptr || above.y() >= screen->availableGeometry().top()) {
        return above;
    }
    return window.mapToGlobal(at.bottomLeft() + QPoint(0, 1));
}

// Moves the shown popup of `owner`'s preedit to its conversion position.
void PlacePopup(HWND owner)
{
    QWidget* window = WidgetOf(owner);
    QWidget* frame = WidgetOf(FrameOf(owner));
    QLabel* popup = PopupOf(frame);
    if (popup == nullptr || !popup->isVisible() || window == nullptr || T().preedit.window != owner) {
        return;
    }
    const std::optional<QRect> at = ConversionRect(owner);
    if (!at) {
        popup->move(frame->mapToGlobal(frame->rect().bottomLeft()));
        NotePopupArea(owner, std::nullopt);
        return;
    }
    popup->move(PopupPlace(*window, *at, popup->size()));
    NotePopupArea(owner, QRect(window->mapFromGlobal(popup->pos()), popup->size()));
}

void ShowPreeditPopup(HWND pecic, const PreeditControlData& data)
{
    QWidget* frame = WidgetOf(WinQueryWindow(pecic, QW_PARENT));
    if (frame == nullptr) {
        return;
    }
    QLabel* popup = PopupOf(frame);
    const HWND owner = T().preedit.window;
    if (data.length == 0) {
        if (popup) {
            popup->hide();
        }
        NotePopupArea(owner, std::nullopt);
        return;
    }
    if (popup == nullptr) {
        popup = new QLabel(frame, Qt::ToolTip);
        popup->setObjectName(kPopupName);
    }
    // The unconfirmed text looks as it will once it is in the text.
    if (const QFont* font = WindowFont(owner)) {
        popup->setFont(*font);
    }
    popup->setText(QString::fromStdString(cp932::ToUtf8(std::string_view(data.text, data.length))));
    popup->adjustSize();
    popup->show();
    PlacePopup(owner);
}

}  // namespace

void TranslateInputMethodEvent(HWND hwnd, const QInputMethodEvent& event)
{
    auto entry = T().windows.find(hwnd);
    if (entry == T().windows.end()) {
        return;
    }
    InputState& state = entry->second;
    const bool preediting = !event.preeditString().isEmpty();
    if (preediting || state.preediting) {
        SendPreedit(hwnd, event);
    }
    const bool starts = preediting && !state.preediting;
    state.preediting = preediting;
    if (starts) {
        AskConversionPosition(hwnd);
    }
    PostCommitted(hwnd, event.commitString());
}

std::optional<QVariant> AnswerInputMethodQuery(HWND hwnd, Qt::InputMethodQuery query)
{
    switch (query) {
    case Qt::ImEnabled:
        return QVariant(T().windows.count(hwnd) != 0);
    case Qt::ImCursorRectangle:
        if (const auto rect = KeepClearRect(hwnd)) {
            return QVariant(*rect);
        }
        return std::nullopt;
    case Qt::ImFont:
        return QVariant(DefaultFont());
    default:
        return std::nullopt;
    }
}

void NoteCursorDrawn(HWND hwnd, const QRect& cursor)
{
    auto it = T().windows.find(hwnd);
    if (it == T().windows.end() || it->second.cursor == cursor) {
        return;
    }
    it->second.cursor = cursor;
    if (!it->second.conversion) {
        TellInputMethod(hwnd);
        PlacePopup(hwnd);
    }
    AskConversionPosition(hwnd);
}

MRESULT PecicDefaultProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto* data = static_cast<const PreeditControlData*>(PVOIDFROMMP(mp1));
    if (msg == WM_SETWINDOWPARAMS && data != nullptr && data->code == kPreeditControlCode) {
        ShowPreeditPopup(hwnd, *data);
        return TRUE;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

QString PreeditPopupText(HWND frame)
{
    const QLabel* popup = PopupOf(WidgetOf(frame));
    return popup && popup->isVisible() ? popup->text() : QString();
}

const QLabel* PreeditPopup(HWND frame)
{
    const QLabel* popup = PopupOf(WidgetOf(frame));
    return popup && popup->isVisible() ? popup : nullptr;
}

}  // namespace layer

BOOL WinEnableInputMethod(HWND hwnd, BOOL enable)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->setAttribute(Qt::WA_InputMethodEnabled, enable != FALSE);
    if (enable) {
        layer::T().windows.try_emplace(hwnd);
        layer::PrepareQueuedCalls();
    } else {
        layer::T().windows.erase(hwnd);
    }
    if (widget->hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    }
    return TRUE;
}
