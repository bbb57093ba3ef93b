// The table behind every HWND and the class table.
#include "platform/windows/lasting.h"
#include "platform/windows/window_system.h"

#include <QWidget>

namespace layer {
namespace {

// Holds the window records and registered classes in one shared object that the free functions
// reach through T(). Create adds a record under a fresh handle, Find and ChildrenOf read it, and
// Forget frees it; WinRegisterClass fills the class map that FindClass searches. Handles count
// upwards, so an old handle finds nothing instead of a newer window.
struct Tables {
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::map<std::string, WindowClass> classes;
    // Handles start above the reserved desktop (1) and HWND_TOP (3) values
    // and below the proxy range used for other copies' windows.
    HWND nextHandle = 0x100;
};

Tables& T()
{
    return layer::Lasting<Tables>();
}

}  // namespace

Window* Find(HWND hwnd)
{
    auto it = T().windows.find(hwnd);
    return it == T().windows.end() ? nullptr : it->second.get();
}

Window& Create(const std::string& className, PFNWP proc, ULONG classStyle, HWND parent, HWND owner,
               ULONG id, ULONG style)
{
    auto window = std::make_unique<Window>();
    window->handle = T().nextHandle++;
    window->className = className;
    window->proc = proc;
    window->classStyle = classStyle;
    window->parent = parent;
    window->owner = owner;
    window->id = id;
    window->style = style;
    // Taken before the move. The map owns the record through a pointer, so the reference holds
    // until Forget, even as other windows are added.
    Window& ref = *window;
    T().windows.emplace(ref.handle, std::move(window));
    return ref;
}

std::vector<HWND> ChildrenOf(HWND parent)
{
    std::vector<HWND> children;
    for (const auto& [hwnd, window] : T().windows) {
        if (window->parent == parent) {
            children.push_back(hwnd);
        }
    }
    return children;
}

std::vector<HWND> AllWindows()
{
    std::vector<HWND> all;
    all.reserve(T().windows.size());
    for (const auto& entry : T().windows) {
        all.push_back(entry.first);
    }
    return all;
}

// Frees the record but not its widget, which the caller must have dealt with before.
void Forget(HWND hwnd) { T().windows.erase(hwnd); }

const WindowClass* FindClass(const std::string& name)
{
    auto it = T().classes.find(name);
    return it == T().classes.end() ? nullptr : &it->second;
}

QWidget* WidgetOf(HWND hwnd)
{
    Window* window = Find(hwnd);
    return window ? window->widget : nullptr;
}

}  // namespace layer

BOOL WinRegisterClass(HAB /*hab*/, PCSZ className, PFNWP proc, ULONG classStyle,
                      ULONG /*windowWords*/)
{
    if (className == nullptr || *className == '\0' || proc == nullptr) {
        return FALSE;
    }
    // A second registration under the same name replaces the first and still returns TRUE.
    layer::T().classes[className] = layer::WindowClass{proc, classStyle};
    return TRUE;
}
