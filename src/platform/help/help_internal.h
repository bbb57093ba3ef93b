// The help manager's private parts: the registered help tables and the
// viewer window.  Private to the layer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/help/help_library.h"
#include "platform/help_manager.h"

namespace layer {

const HelpTableItem* FindHelpTableItem(USHORT table, USHORT window);
std::optional<USHORT> FindSubtablePanel(USHORT subtable, USHORT item);

// The help window of one instance: the index beside the panel text.
class HelpViewer {
public:
    HelpViewer(const std::string& titleUtf8, const helplib::Library& library);
    ~HelpViewer();

    void ShowPanel(USHORT panel);  // a panel of the library
    void ShowUsingHelp();
    void ShowIndex();
    // Text laid out in columns (a manual page) keeps them.
    void UseFixedPitch();

    struct Window;  // defined with the Qt widgets

private:
    std::unique_ptr<Window> window_;
};

}  // namespace layer
