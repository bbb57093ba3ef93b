/*
 * Decodes and encodes toolbar button records. Decoding consumes a view from the front:
 * ParseToolbarFile asks ReadButton for one record at a time, ReadButton calls ReadFunction where a
 * function follows, and an empty optional from either level ends the loop while the buttons
 * already gathered are kept. Encoding is a single pass that appends to a string. Both directions
 * must keep the same field order and widths, because a record has no tag or total size by which a
 * reader could find its place again.
 */
#include "tools/toolbar_file_format.h"

#include <cstring>

namespace {

constexpr USHORT kOldKindOffset = 1000;  // 1030, 1031, 1036 read as 2030, 2031, 2036

constexpr USHORT kDialogCommands[] = {2315, 2313, 2314, 2311, 2317, 2319, 2312, 2316, 2310};

bool IsDialogCommand(USHORT command)
{
    for (const USHORT known : kDialogCommands) {
        if (known == command) {
            return true;
        }
    }
    return false;
}

// Low byte first: 2030 is 0x07EE and goes out as EE 07.
void Put16(std::string& out, USHORT v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, ULONG v)
{
    Put16(out, static_cast<USHORT>(v & 0xFFFF));
    Put16(out, static_cast<USHORT>(v >> 16));
}

// A null text counts 0 and an empty one 1, for its NUL, so the two stay distinct when read back.
ULONG TextLength(const char* text) { return text ? static_cast<ULONG>(std::strlen(text) + 1) : 0; }

// Must append exactly as many bytes as TextLength reports, or every later field shifts.
void PutText(std::string& out, const char* text)
{
    if (text != nullptr) {
        out.append(text, std::strlen(text) + 1);
    }
}

// Reads the file front to back; every read is checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    std::optional<USHORT> U16()
    {
        if (rest_.size() < 2) {
            return std::nullopt;
        }
        // The casts to BYTE stop a char above 0x7F from being sign-extended into the high byte: EE
        // 07 gives 0x00EE | 0x0700, which is 2030.
        const auto v = static_cast<USHORT>(static_cast<BYTE>(rest_[0]) | static_cast<BYTE>(rest_[1]) << 8);
        rest_.remove_prefix(2);
        return v;
    }

    std::optional<ULONG> U32()
    {
        const auto low = U16();
        const auto high = low ? U16() : std::nullopt;
        if (!high) {
            return std::nullopt;
        }
        return static_cast<ULONG>(*low) | static_cast<ULONG>(*high) << 16;
    }

    // A text of `length` bytes ending with its only NUL; `length` 0 is none.
    bool Text(ULONG length, std::size_t limit, std::optional<std::string>* text)
    {
        text->reset();
        if (length == 0) {
            return true;
        }
        // The length comes from the file and is tested before substr, which would silently shorten
        // a view that runs past the end.
        if (length > limit || length > rest_.size()) {
            return false;
        }
        const std::string_view bytes = rest_.substr(0, length);
        // The first NUL has to be the last byte. Five bytes "ab", NUL, "c", NUL are refused, since
        // the first NUL is at 2 and not at 4.
        if (bytes.back() != '\0' || bytes.find('\0') != length - 1) {
            return false;
        }
        text->emplace(bytes.data(), length - 1);
        rest_.remove_prefix(length);
        return true;
    }

private:
    std::string_view rest_;
};

std::optional<ToolbarFileFunction> ReadFunction(Reader& in)
{
    ToolbarFileFunction function;
    ExternalFunction& f = function.record;
    // In file order, with x and width before y and height; ToolbarFileBytes writes the same
    // sequence.
    USHORT* shorts[] = {&f.control, &f.foregroundBackground, &f.sessionType, &f.x, &f.width, &f.y, &f.height};
    for (USHORT* field : shorts) {
        const auto v = in.U16();
        if (!v) {
            return std::nullopt;
        }
        *field = *v;
    }
    std::array<ULONG, 7> lengths{};  // reserved 16 bits, five texts, two reserved
    if (!in.U16()) {
        return std::nullopt;
    }
    // All seven are read, although the last two are not used, so that the reader stands at the
    // first text.
    for (ULONG& length : lengths) {
        const auto v = in.U32();
        if (!v) {
            return std::nullopt;
        }
        length = *v;
    }
    // Texts follow in the file's order: title, program, parameters, working
    // directory, DOS settings.
    constexpr std::size_t kFileOrder[] = {0, 1, 3, 2, 4};
    // Lengths and texts are both indexed in the record's order and only the sequence of reading
    // differs: the third text in the file is the parameters, read with lengths[3] into texts[3].
    for (const std::size_t i : kFileOrder) {
        const std::size_t limit = i >= 3 ? kToolbarLongTextLimit : kToolbarNameLimit;
        if (!in.Text(lengths[i], limit, &function.texts[i])) {
            return std::nullopt;
        }
    }
    return function;
}

std::optional<ToolbarFileButton> ReadButton(Reader& in)
{
    ToolbarFileButton b;
    // The fixed part is 20 bytes. A read past the end only yields nothing, so one test after the
    // last field covers a cut anywhere in it.
    const auto kind = in.U16();
    const auto number = in.U16();
    const auto nameLength = in.U32();
    const auto reserved1 = in.U16();
    const auto unused = in.U16();
    const auto reserved2 = in.U32();
    const auto functionFollows = in.U32();
    if (!functionFollows || !kind || !number || !nameLength || !reserved1 || !unused || !reserved2) {
        return std::nullopt;
    }
    b.kind = *kind;
    // Old kinds are raised before the checks below, which know only the new numbers.
    if (b.kind == kButtonCommand - kOldKindOffset || b.kind == kButtonExternal - kOldKindOffset ||
        b.kind == kButtonDialog - kOldKindOffset) {
        b.kind = static_cast<USHORT>(b.kind + kOldKindOffset);
    }
    if (b.kind != kButtonUnassigned && b.kind != kButtonCommand && b.kind != kButtonExternal &&
        b.kind != kButtonDialog) {
        return std::nullopt;
    }
    // Only a dialog's number is checked against a list; a command's number is taken as it stands.
    if (b.kind == kButtonDialog && !IsDialogCommand(*number)) {
        return std::nullopt;
    }
    b.number = *number;
    if (!in.Text(*nameLength, kToolbarNameLimit, &b.picture)) {
        return std::nullopt;
    }
    // The picture text lies before the function record, so it must have been consumed by now. An
    // external button whose flag is 0 is accepted with no function.
    if (b.kind == kButtonExternal && *functionFollows != 0) {
        b.function = ReadFunction(in);
        if (!b.function) {
            return std::nullopt;
        }
    }
    return b;
}

}  // namespace

std::vector<ToolbarFileButton> ParseToolbarFile(std::string_view bytes)
{
    Reader in(bytes);
    std::vector<ToolbarFileButton> buttons;
    // Bytes after the tenth record are ignored.
    while (buttons.size() < kToolbarButtonCount) {
        std::optional<ToolbarFileButton> one = ReadButton(in);
        if (!one) {
            break;
        }
        buttons.push_back(std::move(*one));
    }
    return buttons;
}

std::string ToolbarFileBytes(const ToolButtons& buttons)
{
    std::string out;
    for (const ToolButton& b : buttons) {
        // The flag written below and the record after the picture both depend on this, so they
        // cannot disagree.
        const bool function = b.kind == kButtonExternal && b.external != nullptr;
        Put16(out, b.kind);
        Put16(out, b.number);
        Put32(out, TextLength(b.picture));
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, 0);
        Put32(out, function ? 1 : 0);
        PutText(out, b.picture);
        if (!function) {
            continue;
        }
        const ExternalFunction& f = *b.external;
        for (const USHORT v : {f.control, f.foregroundBackground, f.sessionType, f.x, f.width, f.y, f.height}) {
            Put16(out, v);
        }
        Put16(out, 0);
        // Lengths go out with the working directory before the parameters, while the texts below
        // go out with the parameters first; ReadFunction relies on both orders.
        for (const char* text : {f.title, f.program, f.workingDirectory, f.parameters, f.dosSettings}) {
            Put32(out, TextLength(text));
        }
        Put32(out, 0);
        Put32(out, 0);
        for (const char* text : {f.title, f.program, f.parameters, f.workingDirectory, f.dosSettings}) {
            PutText(out, text);
        }
    }
    return out;
}
