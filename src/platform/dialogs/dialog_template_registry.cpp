// Registered dialog templates, converted to CP932 once.
#include <map>

#include "platform/windows/lasting.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_internal.h"

namespace layer {
namespace {

// Registration happens before the window system runs; lookups run on the
// window thread.
std::map<ULONG, LoadedDialog>& Templates()
{
    return layer::Lasting<std::map<ULONG, LoadedDialog>>();
}

// The result owns copies of the texts and controls, so `source` and its arrays need not outlive
// the call. A null title or text becomes an empty string.
LoadedDialog Convert(const DialogTemplate& source)
{
    LoadedDialog loaded{source.id,    cp932::FromUtf8(source.title ? source.title : ""),
                        source.x,     source.y,
                        source.cx,    source.cy,
                        source.style, {}};
    for (std::size_t i = 0; i < source.controlCount; ++i) {
        const DialogControl& control = source.controls[i];
        loaded.controls.push_back(LoadedControl{control.kind, control.id,
                                                cp932::FromUtf8(control.text ? control.text : ""),
                                                control.x, control.y, control.cx, control.cy,
                                                control.style});
    }
    return loaded;
}

}  // namespace

// Null for an unknown id. The pointer leads into the registry's own map, so it holds only until
// the next registration.
const LoadedDialog* FindDialogTemplate(ULONG id)
{
    const auto found = Templates().find(id);
    return found == Templates().end() ? nullptr : &found->second;
}

}  // namespace layer

void PlatformRegisterDialogTemplates(const DialogTemplate* templates, std::size_t count)
{
    std::map<ULONG, layer::LoadedDialog> converted;
    for (std::size_t i = 0; i < count; ++i) {
        // When two templates in one call share an id, the later one wins.
        converted.insert_or_assign(templates[i].id, layer::Convert(templates[i]));
    }
    // Replaces the whole registry rather than adding to it: templates of an earlier call are gone
    // unless they are passed again.
    layer::Templates() = std::move(converted);
}
