// Frame windows: the top-level window with its frame controls (scroll
// bars, the input-method strip, the system menu, the client) and the
// standard frame procedure that lays them out and carries out system
// commands.  The layout runs through WM_QUERYFRAMECTLCOUNT and
// WM_FORMATFRAME, so a subclassed frame procedure decides it in the end.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <vector>

#include "platform/windows/coordinates.h"
#include "platform/input/input_method_internal.h"
#include "platform/controls/scroll_bar_internal.h"
#include "platform/controls/system_menu_internal.h"
#include "platform/windows/window_system.h"

namespace {

const char kFrameClass[] = "#frame";
const char kStripClass[] = "#strip";
const char kPecicClass[] = "#pecic";

// Default size of a frame placed by the shell, within the screen.
constexpr int kShellWidth = 800;
constexpr int kShellHeight = 600;

// The standard frame controls in layout order.
constexpr ULONG kStandardControls[] = {FID_MENU, FID_VERTSCROLL, FID_HORZSCROLL,
                                       FID_DBE_APPSTAT, FID_DBE_PECIC, FID_CLIENT};

int ScrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

MRESULT StripProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

std::vector<HWND> StandardControls(HWND frame)
{
    std::vector<HWND> controls;
    for (ULONG id : kStandardControls) {
        const HWND control = WinWindowFromID(frame, id);
        if (control != NULLHANDLE && layer::WidgetOf(control) != nullptr) {
            controls.push_back(control);
        }
    }
    return controls;
}

int MenuHeight(HWND frame)
{
    QWidget* menu = layer::WidgetOf(WinWindowFromID(frame, FID_MENU));
    return menu ? menu->sizeHint().height() : 0;
}

// Fills one SWP per standard control: menu at the top, vertical bar on the
// right, the input-method strip at the bottom with the horizontal bar above
// it, the client in what is left.
ULONG FormatStandard(HWND frame, SWP* swps, RECTL* clientRect)
{
    RECTL frameRect{};
    WinQueryWindowRect(frame, &frameRect);
    const LONG width = frameRect.xRight;
    const LONG height = frameRect.yTop;
    const LONG bar = ScrollBarExtent();
    const bool hasVert = WinWindowFromID(frame, FID_VERTSCROLL) != NULLHANDLE;
    const bool hasHorz = WinWindowFromID(frame, FID_HORZSCROLL) != NULLHANDLE;
    const LONG strip = 0;  // the input method shows its state elsewhere on Linux
    const LONG menu = MenuHeight(frame);
    const LONG textBottom = strip + (hasHorz ? bar : 0);
    const LONG textWidth = width - (hasVert ? bar : 0);
    const LONG textHeight = std::max<LONG>(0, height - menu - textBottom);

    ULONG count = 0;
    for (HWND control : StandardControls(frame)) {
        SWP& swp = swps[count++];
        swp = SWP{};
        swp.hwnd = control;
        // No SWP_SHOW: a control the program hid stays hidden.
        swp.fl = SWP_SIZE | SWP_MOVE;
        switch (layer::Find(control)->id) {
        case FID_MENU:
            swp = {swp.fl, menu, width, height - menu, 0, NULLHANDLE, control, 0, 0};
            break;
        case FID_VERTSCROLL:
            swp = {swp.fl, textHeight, bar, textBottom, textWidth, NULLHANDLE, control, 0, 0};
            break;
        case FID_HORZSCROLL:
            swp = {swp.fl, bar, textWidth, strip, 0, NULLHANDLE, control, 0, 0};
            break;
        case FID_DBE_APPSTAT:
        case FID_DBE_PECIC:
            swp = {swp.fl, strip, width, 0, 0, NULLHANDLE, control, 0, 0};
            break;
        default:  // the client
            swp = {swp.fl, textHeight, textWidth, textBottom, 0, NULLHANDLE, control, 0, 0};
            if (clientRect) {
                *clientRect = RECTL{0, textBottom, textWidth, textBottom + textHeight};
            }
            break;
        }
    }
    return count;
}

// An empty rectangle hides the control until a layout gives it room again;
// SWP_SHOW and SWP_HIDE show and hide it as WinSetWindowPos does.
void ApplySwp(const SWP& swp)
{
    layer::Window* window = layer::Find(swp.hwnd);
    if (window == nullptr || window->widget == nullptr) {
        return;
    }
    if (swp.cx <= 0 || swp.cy <= 0 || (swp.fl & SWP_HIDE)) {
        if (window->widget->isVisible() && !(swp.fl & SWP_HIDE)) {
            window->hiddenByLayout = true;
        }
        window->widget->hide();
        return;
    }
    window->widget->setGeometry(layer::ToQt(swp.hwnd, swp.x, swp.y, swp.cx, swp.cy));
    if (window->hiddenByLayout || (swp.fl & SWP_SHOW)) {
        window->hiddenByLayout = false;
        window->widget->show();
    }
}

void LayoutFrame(HWND frame)
{
    const auto count = static_cast<ULONG>(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, 0, 0));
    std::vector<SWP> swps(count);
    RECTL clientRect{};
    const auto formatted = static_cast<ULONG>(
        WinSendMsg(frame, WM_FORMATFRAME, MPFROMP(swps.data()), MPFROMP(&clientRect)));
    for (ULONG i = 0; i < formatted && i < count; ++i) {
        ApplySwp(swps[i]);
    }
}

bool ForwardedToClient(ULONG msg)
{
    switch (msg) {
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_CONTROL:
    case WM_HELP:
    case HM_QUERY_KEYS_HELP:
    case WM_CLOSE:
        return true;
    default:
        return msg >= WM_USER;
    }
}

MRESULT FrameDefaultProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_QUERYFRAMECTLCOUNT:
        return StandardControls(hwnd).size();
    case WM_FORMATFRAME:
        return FormatStandard(hwnd, static_cast<SWP*>(PVOIDFROMMP(mp1)),
                              static_cast<RECTL*>(PVOIDFROMMP(mp2)));
    case WM_SIZE:
    case WM_UPDATEFRAME:
        LayoutFrame(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        layer::RunSystemCommand(hwnd, SHORT1FROMMP(mp1));
        return 0;
    default:
        break;
    }
    if (ForwardedToClient(msg)) {
        const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
        if (client != NULLHANDLE) {
            return WinSendMsg(client, msg, mp1, mp2);
        }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND CreateControl(HWND frame, ULONG id, const char* className, PFNWP proc)
{
    return layer::CreateLayerWindow(frame, className, proc, 0, nullptr, WS_VISIBLE, QRect(0, 0, 0, 0),
                                    frame, id, nullptr, true);
}

// Title bar and min/max buttons are the window manager's own decorations:
// the frame keeps zero-size placeholders so their ids exist.
void CreatePlaceholder(HWND frame, ULONG id)
{
    layer::CreateLayerWindow(frame, kStripClass, StripProc, 0, nullptr, 0, QRect(), frame, id, nullptr,
                             false);
}

void PlaceByShell(QWidget* frame)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, kShellWidth, kShellHeight);
    const int width = std::min(kShellWidth, available.width());
    const int height = std::min(kShellHeight, available.height());
    frame->setGeometry(available.x() + (available.width() - width) / 2,
                       available.y() + (available.height() - height) / 2, width, height);
}

}  // namespace

HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* createFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE /*resources*/, ULONG resourceId,
                        HWND* client)
{
    if (parent != HWND_DESKTOP || createFlags == nullptr) {
        return NULLHANDLE;
    }
    const ULONG flags = *createFlags;
    const HWND frame = layer::CreateLayerWindow(HWND_DESKTOP, kFrameClass, FrameDefaultProc, 0, title,
                                                frameStyle & ~WS_VISIBLE, QRect(), NULLHANDLE,
                                                resourceId, nullptr, true);
    if (frame == NULLHANDLE) {
        return NULLHANDLE;
    }
    layer::Find(frame)->frameFlags = flags;
    QWidget* frameWidget = layer::WidgetOf(frame);
    WinSetWindowText(frame, title);
    if (flags & FCF_SHELLPOSITION) {
        PlaceByShell(frameWidget);
    }
    if (flags & FCF_TITLEBAR) {
        CreatePlaceholder(frame, FID_TITLEBAR);
    }
    if (flags & FCF_SYSMENU) {
        layer::CreateSystemMenu(frame);
    }
    if (flags & FCF_MINMAX) {
        CreatePlaceholder(frame, FID_MINMAX);
    }
    if (flags & FCF_VERTSCROLL) {
        layer::CreateFrameScrollBar(frame, FID_VERTSCROLL, Qt::Vertical);
    }
    if (flags & FCF_HORZSCROLL) {
        layer::CreateFrameScrollBar(frame, FID_HORZSCROLL, Qt::Horizontal);
    }
    if (flags & FCF_DBE_APPSTAT) {
        CreateControl(frame, FID_DBE_APPSTAT, kStripClass, StripProc);
        CreateControl(frame, FID_DBE_PECIC, kPecicClass, layer::PecicDefaultProc);
    }
    HWND clientWindow = NULLHANDLE;
    if (clientClass != nullptr && *clientClass != '\0') {
        clientWindow = WinCreateWindow(frame, clientClass, nullptr, clientStyle | WS_VISIBLE, 0, 0, 0,
                                       0, frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
        if (clientWindow == NULLHANDLE) {
            WinDestroyWindow(frame);
            return NULLHANDLE;
        }
    }
    if (client) {
        *client = clientWindow;
    }
    if (frameStyle & WS_VISIBLE) {
        frameWidget->show();
    }
    return frame;
}
