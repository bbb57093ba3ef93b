// Feeds arbitrary bytes to the TBAR.CFG reader: every button read has a
// kind that exists and texts within their limits without a NUL inside, and
// the file written for the buttons read (the rest at their start values)
// reads back as those buttons.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/toolbar_file_format.h"

namespace {

// Traps rather than returning or printing, so the fuzzer sees a broken rule as a crash on the
// input that caused it.
void Require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

// A text that is absent passes. The limit counts the closing NUL, so with a limit of 64 the
// longest text allowed has 63 bytes.
void RequireText(const std::optional<std::string>& text, std::size_t limit)
{
    Require(!text || (text->size() < limit && text->find('\0') == std::string::npos));
}

// Leaves out the record's text pointers, which point into different strings after each read.
// Same() compares the texts by content instead.
bool SameNumbers(const ExternalFunction& a, const ExternalFunction& b)
{
    return a.control == b.control && a.foregroundBackground == b.foregroundBackground &&
           a.sessionType == b.sessionType && a.x == b.x && a.width == b.width && a.y == b.y &&
           a.height == b.height && a.startOptions == b.startOptions;
}

bool Same(const ToolbarFileButton& a, const ToolbarFileButton& b)
{
    if (a.kind != b.kind || a.number != b.number || a.picture != b.picture ||
        a.function.has_value() != b.function.has_value()) {
        return false;
    }
    // Both functions are present or both absent by now, so looking at one is enough before either
    // is dereferenced.
    return !a.function || (SameNumbers(a.function->record, b.function->record) && a.function->texts == b.function->texts);
}

// The pointer is borrowed: it holds only while the string in `read` stays alive and unchanged. An
// absent text becomes null.
const char* Pointer(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::vector<ToolbarFileButton> read = ParseToolbarFile(file);
    Require(read.size() <= kToolbarButtonCount);

    // The buttons as the toolbar holds them, pointing into what was read.
    ToolButtons buttons;
    // Sized once, before any address is taken. Growing it later would move the records and leave
    // the `external` pointers dangling.
    std::vector<ExternalFunction> functions(read.size());
    for (std::size_t i = 0; i < kToolbarButtonCount; ++i) {
        // Slots that the input did not fill keep this value, which the last loop expects to read
        // back: slot 3 has the number kFirstToolbarItem + 3.
        buttons[i] = ToolButton{kButtonUnassigned, static_cast<USHORT>(kFirstToolbarItem + i)};
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        const ToolbarFileButton& b = read[i];
        Require(b.kind == kButtonUnassigned || b.kind == kButtonCommand || b.kind == kButtonExternal ||
                b.kind == kButtonDialog);
        Require(!b.function || b.kind == kButtonExternal);
        RequireText(b.picture, kToolbarNameLimit);
        buttons[i] = ToolButton{b.kind, b.number, const_cast<char*>(Pointer(b.picture))};
        if (b.function) {
            const auto& texts = b.function->texts;
            for (std::size_t t = 0; t < texts.size(); ++t) {
                // Texts 0 to 2 (title, program, working directory) have the short limit, 3 and 4
                // (parameters, DOS settings) the long one.
                RequireText(texts[t], t >= 3 ? kToolbarLongTextLimit : kToolbarNameLimit);
            }
            Require(b.function->record.title == nullptr && b.function->record.startOptions == 0);
            ExternalFunction& f = functions[i];
            f = b.function->record;
            // The order must match that of `texts`, since text t goes into field t.
            char** fields[] = {&f.title, &f.program, &f.workingDirectory, &f.parameters, &f.dosSettings};
            for (std::size_t t = 0; t < texts.size(); ++t) {
                *fields[t] = const_cast<char*>(Pointer(texts[t]));
            }
            buttons[i].external = &f;
        }
    }

    const std::string written = ToolbarFileBytes(buttons);
    const std::vector<ToolbarFileButton> again = ParseToolbarFile(written);
    Require(again.size() == kToolbarButtonCount);  // the file holds all ten
    for (std::size_t i = 0; i < kToolbarButtonCount; ++i) {
        if (i < read.size()) {
            Require(Same(again[i], read[i]));
        } else {
            Require(again[i].kind == kButtonUnassigned && again[i].number == kFirstToolbarItem + i &&
                    !again[i].picture && !again[i].function);
        }
    }
    return 0;
}
