#include "tools/toolbar_file.h"

#include <cstring>
#include <optional>

#include "core/directories.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/files.h"
#include "platform/search_path.h"
#include "platform/win.h"
#include "store/memory_pool.h"
#include "tools/toolbar_pictures.h"

namespace {

constexpr char kFileName[] = "TBAR.CFG";
constexpr std::size_t kButtonRecordSize = 20;
constexpr std::size_t kFunctionRecordSize = 44;
constexpr ULONG kMsgWriteFailed = 22;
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

ULONG TextLength(const char* text) { return text ? static_cast<ULONG>(std::strlen(text) + 1) : 0; }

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
    bool Text(ULONG length, std::size_t limit, std::string* text, bool* present)
    {
        *present = length != 0;
        if (length == 0) {
            return true;
        }
        if (length > limit || length > rest_.size()) {
            return false;
        }
        const std::string_view bytes = rest_.substr(0, length);
        if (bytes.back() != '\0' || bytes.find('\0') != length - 1) {
            return false;
        }
        text->assign(bytes.data(), length - 1);
        rest_.remove_prefix(length);
        return true;
    }

private:
    std::string_view rest_;
};

// What one button's part of the file says, before it becomes pool blocks.
struct ReadButton {
    USHORT kind = 0;
    USHORT number = 0;
    bool hasPicture = false;
    std::string picture;
    bool hasFunction = false;
    ExternalFunction function;  // its text pointers unset
    std::array<std::string, 5> texts;  // title, program, directory, parameters, DOS settings
    std::array<bool, 5> present{};
};

std::optional<ReadButton> ReadOne(Reader& in)
{
    ReadButton b;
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
    if (b.kind == kButtonCommand - kOldKindOffset || b.kind == kButtonExternal - kOldKindOffset ||
        b.kind == kButtonDialog - kOldKindOffset) {
        b.kind = static_cast<USHORT>(b.kind + kOldKindOffset);
    }
    if (b.kind != kButtonUnassigned && b.kind != kButtonCommand && b.kind != kButtonExternal &&
        b.kind != kButtonDialog) {
        return std::nullopt;
    }
    if (b.kind == kButtonDialog && !IsDialogCommand(*number)) {
        return std::nullopt;
    }
    b.number = *number;
    if (!in.Text(*nameLength, kToolbarNameLimit, &b.picture, &b.hasPicture)) {
        return std::nullopt;
    }
    b.hasFunction = b.kind == kButtonExternal && *functionFollows != 0;
    if (!b.hasFunction) {
        return b;
    }
    ExternalFunction& f = b.function;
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
    for (ULONG& length : lengths) {
        const auto v = in.U32();
        if (!v) {
            return std::nullopt;
        }
        length = *v;
    }
    // Texts follow in the file's order: title, program, parameters, working
    // directory, DOS settings.
    constexpr int kFileOrder[] = {0, 1, 3, 2, 4};
    for (const int i : kFileOrder) {
        const std::size_t limit = i >= 3 ? kToolbarLongTextLimit : kToolbarNameLimit;
        if (!in.Text(lengths[static_cast<std::size_t>(i)], limit, &b.texts[static_cast<std::size_t>(i)],
                     &b.present[static_cast<std::size_t>(i)])) {
            return std::nullopt;
        }
    }
    return b;
}

char* PoolCopy(const std::string& text) { return PoolText(text.c_str(), text.size()); }

ToolButton MakeButton(const ReadButton& read)
{
    ToolButton button{read.kind, read.number};
    if (read.hasPicture) {
        button.picture = PoolCopy(read.picture);
    }
    if (read.hasFunction) {
        auto* f = static_cast<ExternalFunction*>(PoolAlloc(sizeof(ExternalFunction)));
        if (f != nullptr) {
            *f = read.function;
            f->startOptions = 0;
            char** fields[] = {&f->title, &f->program, &f->workingDirectory, &f->parameters, &f->dosSettings};
            for (std::size_t i = 0; i < 5; ++i) {
                *fields[i] = read.present[i] ? PoolCopy(read.texts[i]) : nullptr;
            }
        }
        button.external = f;
    }
    return button;
}

std::string StartDirectoryFile() { return JoinPath(g_editor.paths.startDirectory, kFileName); }

bool IsNormalFile(const std::string& name)
{
    return DosFindFirst(name.c_str(), nullptr, FILE_NORMAL, nullptr, 0, nullptr, FIL_STANDARD) == NO_ERROR;
}

// The start directory's file when it is the user's own (a file others may
// write is passed over); else the one beside the program.
std::string ToolbarFileToRead()
{
    const std::string here = StartDirectoryFile();
    if (IsNormalFile(here) && PlatformFileIsPrivate(here.c_str())) {
        return here;
    }
    const std::string beside = SettingsReadPath(kFileName);
    return IsNormalFile(beside) ? beside : std::string();
}

bool ReadWholeFile(const std::string& name, std::string* bytes)
{
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(name.c_str(), &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
        return false;
    }
    FILESTATUS3 status;
    ULONG read = 0;
    bool ok = DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status) == NO_ERROR;
    if (ok) {
        bytes->assign(status.cbFile, '\0');
        ok = DosRead(file, bytes->data(), status.cbFile, &read) == NO_ERROR;
        bytes->resize(read);
    }
    DosClose(file);
    return ok;
}

}  // namespace

std::string ToolbarFileBytes(const ToolButtons& buttons)
{
    std::string out;
    for (const ToolButton& b : buttons) {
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

int ReadToolbarFile(std::string_view bytes, ToolButtons* buttons)
{
    Reader in(bytes);
    int read = 0;
    for (ToolButton& button : *buttons) {
        const auto one = ReadOne(in);
        if (!one) {
            break;
        }
        ClearButton(&button);
        button = MakeButton(*one);
        ++read;
    }
    return read;
}

void LoadToolbar()
{
    const std::string name = ToolbarFileToRead();
    std::string bytes;
    if (!name.empty() && ReadWholeFile(name, &bytes)) {
        ReadToolbarFile(bytes, &g_toolButtons);
    }
    ShowButtonPictures();
}

bool SaveToolbar()
{
    const std::string bytes = ToolbarFileBytes(g_toolButtons);
    HFILE file = NULLHANDLE;
    ULONG written = 0;
    bool saved = PlatformCreateReplacement(StartDirectoryFile().c_str(), &file) == NO_ERROR;
    if (saved) {
        saved = DosWrite(file, bytes.data(), static_cast<ULONG>(bytes.size()), &written) == NO_ERROR &&
                written == bytes.size();
        saved = saved ? PlatformCommitReplacement(file) == NO_ERROR
                      : (PlatformDiscardReplacement(file), false);
    }
    if (!saved) {
        ShowMessageBox(g_editor.windows.frame, kMsgWriteFailed, MB_ERROR, true);
    }
    return saved;
}
