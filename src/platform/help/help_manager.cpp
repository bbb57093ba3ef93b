// Help instances: each reads its library once and answers the help
// messages by showing panels in its viewer.  The instance is a window of its
// own, so the messages reach it through WinSendMsg.
#include <QApplication>

#include <cstdio>
#include <map>

#include "platform/cp932.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/help/help_internal.h"
#include "platform/windows/layer_widget.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

constexpr char kHelpInstanceClass[] = "#helpinstance";

// The viewer keeps a reference to `library`, so an instance must not be moved once its viewer
// exists. `library` is declared before `viewer`, so the viewer is destroyed first.
struct HelpInstance {
    helplib::Library library;
    USHORT helpTable = 0;
    std::string titleUtf8;
    std::unique_ptr<HelpViewer> viewer;

    // The window is built on first use, so an instance whose help is never asked for creates no
    // viewer.
    HelpViewer& Viewer()
    {
        if (!viewer) {
            viewer = std::make_unique<HelpViewer>(titleUtf8, library);
        }
        return *viewer;
    }

    ULONG Display(USHORT panel)
    {
        // HelpViewer::ShowPanel ignores an unknown id silently, so the check here is what gives
        // the caller an error code.
        if (library.panels.count(panel) == 0) {
            return HMERR_PANEL_NOT_FOUND;
        }
        Viewer().ShowPanel(panel);
        return 0;
    }
};

struct HelpInstances {
    std::map<HWND, HelpInstance> instances;
    std::map<HWND, HWND> associations;  // application window -> instance
};

// Instances hold widgets: they go with their windows (WinTerminate destroys
// them while Qt still runs), never at static destruction.
HelpInstances& H()
{
    static HelpInstances& instances = *new HelpInstances;
    return instances;
}

// The pointer stays valid until Forget() erases the instance, since other insertions do not move
// map elements. Null means the window is not a registered help instance.
HelpInstance* FindInstance(HWND hwnd)
{
    const auto found = H().instances.find(hwnd);
    return found == H().instances.end() ? nullptr : &found->second;
}

// A window's instance is its own or, for dialogs and controls, that of the
// window owning them.
HWND InstanceFor(HWND hwnd)
{
    constexpr int kLongestOwnerChain = 64;  // owners never cycle; this only bounds a fault
    for (int step = 0; step < kLongestOwnerChain && hwnd != NULLHANDLE && hwnd != HWND_DESKTOP; ++step) {
        // The nearest association wins: a dialog with its own instance uses that one, and
        // otherwise the search climbs to its owner.
        if (const auto found = H().associations.find(hwnd); found != H().associations.end()) {
            return found->second;
        }
        const Window* window = Find(hwnd);
        if (window == nullptr) {
            break;
        }
        // The owner goes before the parent, so a dialog leads to the window that owns it; a
        // control without an owner climbs through its parent.
        hwnd = window->owner != NULLHANDLE ? window->owner : window->parent;
    }
    return NULLHANDLE;
}

// The map runs from window to instance, so the way back is a search. If several windows share the
// instance, the one with the lowest handle is returned.
HWND AssociatedWindow(HWND instance)
{
    for (const auto& [window, associated] : H().associations) {
        if (associated == instance) {
            return window;
        }
    }
    return NULLHANDLE;
}

// The window whose extended help is asked for: the active window when it
// belongs to this instance (a dialog of the frame), else the frame itself.
HWND ActiveWindow(HWND instance)
{
    const HWND active = WindowOfWidget(QApplication::activeWindow());
    return active != NULLHANDLE && InstanceFor(active) == instance ? active
                                                                   : AssociatedWindow(instance);
}

// Help tables are keyed by window id, so two windows with the same id get the same entry. Null
// means the window is gone or the instance's table has no entry for it.
const HelpTableItem* TableItemOf(const HelpInstance& instance, HWND hwnd)
{
    const Window* window = Find(hwnd);
    return window ? FindHelpTableItem(instance.helpTable, static_cast<USHORT>(window->id)) : nullptr;
}

// An extended panel of 0 in the table means none is set, and is answered like a missing entry.
ULONG ExtendedHelp(HelpInstance& instance, HWND hwnd)
{
    const HelpTableItem* item = TableItemOf(instance, hwnd);
    if (item == nullptr || item->extendedPanel == 0) {
        return HMERR_NO_HELP_TABLE;
    }
    return instance.Display(item->extendedPanel);
}

// The panel the application names for its keys: the client of a frame
// answers HM_QUERY_KEYS_HELP.
ULONG KeysHelp(HelpInstance& instance, HWND helpWindow)
{
    const HWND window = AssociatedWindow(helpWindow);
    if (window == NULLHANDLE) {
        return HMERR_NO_WINDOW;
    }
    // A window without a client is asked itself.
    const HWND client = WinWindowFromID(window, FID_CLIENT);
    // The panel id is the low 16 bits of the reply. A reply of 0 means no keys panel is offered.
    const USHORT panel = static_cast<USHORT>(
        WinSendMsg(client != NULLHANDLE ? client : window, HM_QUERY_KEYS_HELP, 0, 0) & 0xFFFF);
    return panel == 0 ? HMERR_PANEL_NOT_FOUND : instance.Display(panel);
}

// Erasing the instance destroys its library and viewer, so pointers from FindInstance() are dead
// afterwards; the window procedure returns right after this call.
void Forget(HWND helpWindow)
{
    // Associations go too, or InstanceFor() would keep handing out the handle of a destroyed
    // window.
    std::erase_if(H().associations, [helpWindow](const auto& entry) { return entry.second == helpWindow; });
    H().instances.erase(helpWindow);
}

MRESULT HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HelpInstance* instance = FindInstance(hwnd);
    // Messages sent while the window is being created arrive before the instance is in the map,
    // and others may come after Forget(); both get default handling.
    if (instance == nullptr) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case HM_DISPLAY_HELP:
        // Panel 0 asks for help on using help, and is tested before the kind of id in mp2, so that
        // kind does not matter here.
        if (SHORT1FROMMP(mp1) == 0) {
            instance->Viewer().ShowUsingHelp();
            return 0;
        }
        // Only numeric resource ids are looked up; a request of another kind is answered as a
        // panel not found.
        return SHORT1FROMMP(mp2) == HM_RESOURCEID ? instance->Display(SHORT1FROMMP(mp1))
                                                  : HMERR_PANEL_NOT_FOUND;
    case HM_EXT_HELP:
        return ExtendedHelp(*instance, ActiveWindow(hwnd));
    case HM_KEYS_HELP:
        return KeysHelp(*instance, hwnd);
    case HM_HELP_INDEX:
        instance->Viewer().ShowIndex();
        return 0;
    // This is the one place where an instance leaves the map, whether its window is destroyed
    // through WinDestroyHelpInstance or otherwise.
    case WM_DESTROY:
        Forget(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A file that cannot be opened gives false with nothing printed, since only format faults carry a
// line.
bool ReadLibrary(PCSZ name, helplib::Library* library)
{
    std::string hostPath;
    if (name == nullptr || !cp932::ToUtf8Exact(name, &hostPath)) {
        return false;
    }
    std::vector<helplib::ParseError> errors;
    const bool read = helplib::Load(hostPath, library, &errors);
    // A malformed library is a fault of the build: say where it is.
    for (const helplib::ParseError& error : errors) {
        std::fprintf(stderr, "%s:%zu: %s\n", hostPath.c_str(), error.line, error.what.c_str());
    }
    return read;
}

}  // namespace

// True only when a panel was really shown, so the caller can tell when there is no help for the
// dialog.
bool ShowDialogHelp(HWND dialog, ULONG item)
{
    HelpInstance* instance = FindInstance(InstanceFor(dialog));
    const HelpTableItem* tableItem = instance ? TableItemOf(*instance, dialog) : nullptr;
    if (tableItem == nullptr) {
        return false;
    }
    // An item missing from the subtable falls back to the dialog's extended panel. An item listed
    // with panel 0 does not: value_or keeps the 0 and the call returns false.
    const USHORT panel = FindSubtablePanel(tableItem->subtable, static_cast<USHORT>(item))
                             .value_or(tableItem->extendedPanel);
    return panel != 0 && instance->Display(panel) == 0;
}

}  // namespace layer

// Except for a null `init`, each failure leaves its reason in ulReturnCode, and success sets it to
// 0.
HWND WinCreateHelpInstance(HAB /*hab*/, HELPINIT* init)
{
    if (init == nullptr) {
        return NULLHANDLE;
    }
    if (init->cb != sizeof(HELPINIT)) {
        init->ulReturnCode = HMERR_BAD_RECORD;
        return NULLHANDLE;
    }
    // The viewer is made of Qt widgets, which need the application object to exist first.
    if (QApplication::instance() == nullptr) {
        init->ulReturnCode = HMERR_NO_WINDOW;
        return NULLHANDLE;
    }
    // The library is read before the window is created, so a bad library leaves no window to take
    // down.
    layer::HelpInstance instance;
    if (!layer::ReadLibrary(init->pszHelpLibraryName, &instance.library)) {
        init->ulReturnCode = HMERR_LIBRARY_NOT_READ;
        return NULLHANDLE;
    }
    instance.helpTable = static_cast<USHORT>(init->idHelpTable);
    instance.titleUtf8 = cp932::ToUtf8(init->pszHelpWindowTitle ? init->pszHelpWindowTitle : "");
    const HWND hwnd = layer::CreateLayerWindow(HWND_DESKTOP, layer::kHelpInstanceClass,
                                               layer::HelpInstanceProc, 0, nullptr, 0, QRect(),
                                               NULLHANDLE, 0, nullptr, false);
    if (hwnd == NULLHANDLE) {
        init->ulReturnCode = HMERR_NO_WINDOW;
        return NULLHANDLE;
    }
    // The move must happen before any viewer exists, because the viewer will refer to the library
    // at its final place in the map.
    layer::H().instances.emplace(hwnd, std::move(instance));
    init->ulReturnCode = 0;
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND helpInstance)
{
    if (layer::FindInstance(helpInstance) == nullptr) {
        return FALSE;
    }
    // The instance is not erased here: destroying the window sends WM_DESTROY, and the window
    // procedure calls Forget().
    return WinDestroyWindow(helpInstance);
}

BOOL WinAssociateHelpInstance(HWND helpInstance, HWND window)
{
    if (layer::Find(window) == nullptr) {
        return FALSE;
    }
    // A null instance ends the association, and succeeds even if the window had none.
    if (helpInstance == NULLHANDLE) {
        layer::H().associations.erase(window);
        return TRUE;
    }
    if (layer::FindInstance(helpInstance) == nullptr) {
        return FALSE;
    }
    // Replaces an earlier association of the same window; one instance may serve several windows.
    layer::H().associations[window] = helpInstance;
    return TRUE;
}

// Also answers for dialogs and controls that were never associated themselves, by climbing their
// owners.
HWND WinQueryHelpInstance(HWND window) { return layer::InstanceFor(window); }
