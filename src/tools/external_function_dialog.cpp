#include "tools/external_function_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/programs.h"
#include "platform/win.h"
#include "tools/toolbar_buttons.h"

namespace {

constexpr char kCommandProcessorSwitch[] = "/c ";
constexpr char kUnsafeInCommandFiles[] = "\"&|<>^%";

bool EndsWithIgnoringCase(const std::string& name, std::string_view suffix)
{
    if (name.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

USHORT SessionTypeOf(const std::string& name)
{
    ULONG type = 0;
    if (DosQueryAppType(name.c_str(), &type) != 0) {
        return kSessionChosenBySystem;
    }
    if (type & FAPPTYP_DOS) {
        return kSessionDosWindow;
    }
    switch (type & 0x3) {
    case FAPPTYP_WINDOWAPI:
        return kSessionWindowProgram;
    case FAPPTYP_WINDOWCOMPAT:
        return kSessionWindowed;
    default:
        return kSessionChosenBySystem;
    }
}

}  // namespace

bool DescribeDroppedProgram(const std::string& name, bool isObject, DroppedProgram* out)
{
    *out = DroppedProgram{};
    if (isObject) {
        out->sessionType = kSessionDesktopObject;
        out->title = name;
        out->program = name;
        return true;
    }
    const bool commandFile = EndsWithIgnoringCase(name, ".CMD") || EndsWithIgnoringCase(name, ".BAT");
    if (commandFile && name.find_first_of(kUnsafeInCommandFiles) != std::string::npos) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return false;
    }
    out->sessionType = SessionTypeOf(name);
    if (commandFile) {
        out->parameters = kCommandProcessorSwitch + PlatformQuoteArgument(name);
    } else {
        out->program = name;
    }
    const std::size_t slash = name.rfind('/');
    out->title = slash == std::string::npos ? name : name.substr(slash + 1);
    out->workingDirectory = slash == std::string::npos ? std::string() : name.substr(0, slash == 0 ? 1 : slash);
    return true;
}

ULONG RunExternalFunctionDialog(HWND /*owner*/, ToolButton* /*button*/)
{
    // The dialog's check boxes, radio buttons and multi-line field are not
    // in the layer yet: nothing is shown and the button stays as it was.
    return DID_CANCEL;
}
