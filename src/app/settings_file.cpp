#include "app/settings_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/editor_state.h"
#include "core/settings_bytes.h"
#include "app/main_menu.h"
#include "platform/gpi.h"
#include "platform/win.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

constexpr std::size_t kFontBytes = 56;
constexpr std::size_t kTextBytes = 12;
constexpr std::size_t kPositionBytes = 36;
constexpr std::size_t kSwitchBytes = 4;
constexpr std::size_t kFaceNamePrefix = 8;
constexpr ULONG kInlineConversionCommand = 2108;
constexpr LONG kEditorFontId = 1;

bool EditorFlags::*const kSwitchOrder[] = {
    &EditorFlags::convertAtCursor, &EditorFlags::inlineConversion, &EditorFlags::showLineNumbers,
    &EditorFlags::toolbarShown,    &EditorFlags::insertMode,       &EditorFlags::autoIndent,
    &EditorFlags::showLineEnds,    &EditorFlags::cursorPastLineEnd, &EditorFlags::boxMode,
    &EditorFlags::menuBarShown,
};

// Little-endian fields, one after another.
class ByteWriter {
public:
    explicit ByteWriter(std::uint8_t* out) : out_(out) {}
    void U16(std::uint16_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void Bytes(const void* p, std::size_t n)
    {
        std::memcpy(out_, p, n);
        out_ += n;
    }

private:
    void Put(std::uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            *out_++ = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    std::uint8_t* out_;
};

class ByteReader {
public:
    explicit ByteReader(const std::uint8_t* in) : in_(in) {}
    std::uint16_t U16() { return static_cast<std::uint16_t>(Get(2)); }
    std::uint32_t U32() { return Get(4); }
    void Bytes(void* p, std::size_t n)
    {
        std::memcpy(p, in_, n);
        in_ += n;
    }

private:
    std::uint32_t Get(int bytes)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v |= static_cast<std::uint32_t>(*in_++) << (8 * i);
        }
        return v;
    }
    const std::uint8_t* in_;
};

void WriteFont(ByteWriter& w, const FATTRS& f)
{
    w.U16(f.usRecordLength);
    w.U16(f.fsSelection);
    w.U32(static_cast<std::uint32_t>(f.lMatch));
    w.Bytes(f.szFacename, sizeof f.szFacename);
    w.U16(f.idRegistry);
    w.U16(f.usCodePage);
    w.U32(static_cast<std::uint32_t>(f.lMaxBaselineExt));
    w.U32(static_cast<std::uint32_t>(f.lAveCharWidth));
    w.U16(f.fsType);
    w.U16(f.fsFontUse);
}

FATTRS ReadFont(ByteReader& r)
{
    FATTRS f{};
    f.usRecordLength = r.U16();
    f.fsSelection = r.U16();
    f.lMatch = static_cast<LONG>(r.U32());
    r.Bytes(f.szFacename, sizeof f.szFacename);
    f.idRegistry = r.U16();
    f.usCodePage = r.U16();
    f.lMaxBaselineExt = static_cast<LONG>(r.U32());
    f.lAveCharWidth = static_cast<LONG>(r.U32());
    f.fsType = r.U16();
    f.fsFontUse = r.U16();
    return f;
}

void WriteSwp(ByteWriter& w, const SWP& s)
{
    for (const std::uint32_t v : {s.fl, static_cast<ULONG>(s.cy), static_cast<ULONG>(s.cx),
                                  static_cast<ULONG>(s.y), static_cast<ULONG>(s.x),
                                  s.hwndInsertBehind, s.hwnd, s.ulReserved1, s.ulReserved2}) {
        w.U32(v);
    }
}

SWP ReadSwp(ByteReader& r)
{
    SWP s{};
    s.fl = r.U32();
    s.cy = static_cast<LONG>(r.U32());
    s.cx = static_cast<LONG>(r.U32());
    s.y = static_cast<LONG>(r.U32());
    s.x = static_cast<LONG>(r.U32());
    s.hwndInsertBehind = r.U32();
    s.hwnd = r.U32();
    s.ulReserved1 = r.U32();
    s.ulReserved2 = r.U32();
    return s;
}

// Up to `length` bytes of the file from `*at` on; the count that arrived.
std::size_t TakeBlock(const std::string& file, std::size_t* at, std::uint8_t* buffer, std::size_t length)
{
    const std::size_t taken = std::min(length, file.size() - *at);
    std::memcpy(buffer, file.data() + *at, taken);
    *at += taken;
    return taken;
}

// The first eight bytes of the presentation space's current face name.
void PrimeFaceName(HPS ps, FATTRS* font)
{
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(ps, sizeof metrics, &metrics);
    std::memset(font->szFacename, 0, sizeof font->szFacename);
    std::memcpy(font->szFacename, metrics.szFacename, kFaceNamePrefix);
}

void TakeCellMetrics(HPS ps)
{
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(ps, sizeof metrics, &metrics);
    g_editor.view.cellHeight = static_cast<std::uint32_t>(metrics.lMaxBaselineExt);
    g_editor.view.cellWidth = static_cast<std::uint32_t>(metrics.lAveCharWidth);
}

// A text field taken only up to its NUL: what follows it is cleared, and
// a field without one ends at its last byte.
void TakeUpToNul(char* field, std::size_t size)
{
    const std::size_t length = strnlen(field, size - 1);
    std::memset(field + length, 0, size - length);
}

}  // namespace

SWP KeepOnScreen(SWP at, LONG width, LONG height)
{
    const SWP defaults{0, 500, 500, 0, 0, NULLHANDLE, NULLHANDLE, 0, 0};
    // A size of nothing, or one that has wrapped round, is no size.
    if (at.cx <= 0) {
        at.cx = defaults.cx;
    }
    if (at.cy <= 0) {
        at.cy = defaults.cy;
    }
    // A frame wholly off the screen comes back to its edge.  The far edges
    // are reckoned in 64 bits: a stored size may be near the largest number.
    const auto right = [&at] { return std::int64_t{at.x} + at.cx; };
    const auto top = [&at] { return std::int64_t{at.y} + at.cy; };
    if (at.x >= width || right() <= 0) {
        at.x = 0;
    }
    if (at.y >= height || top() <= 0) {
        at.y = 0;
    }
    if (right() > width) {
        at.cx = width - at.x;
    }
    if (top() > height) {
        at.cy = height - at.y;
    }
    return at;
}

namespace {

void ReadSettingsFile()
{
    const std::optional<std::string> file = ReadSettingsBytes(kSettingsFileName);
    if (!file) {
        return;
    }
    std::size_t at = 0;
    StoredAppearance& appearance = g_editor.appearance;
    std::array<std::uint8_t, kFontBytes + kTextBytes> head{};
    if (TakeBlock(*file, &at, head.data(), head.size()) > 0) {
        // A short block takes what arrived over the defaults.
        ByteReader reader(head.data());
        appearance.editorFont = ReadFont(reader);
        TakeUpToNul(appearance.editorFont.szFacename, sizeof appearance.editorFont.szFacename);
        reader.Bytes(appearance.text, kTextBytes);
        TakeUpToNul(appearance.text, kTextBytes);
    }
    std::array<std::uint8_t, kPositionBytes> position{};
    if (TakeBlock(*file, &at, position.data(), position.size()) > 0) {
        ByteReader reader(position.data());
        g_editor.windows.framePosition = ReadSwp(reader);
    }
    g_editor.windows.framePosition = KeepOnScreen(g_editor.windows.framePosition,
                                                  WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                                                  WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    std::array<std::uint8_t, kSwitchBytes> switches{};
    if (TakeBlock(*file, &at, switches.data(), switches.size()) > 0) {
        ByteReader reader(switches.data());
        EditorFlags& flags = g_editor.flags;
        SwitchesFromBits(reader.U32(), &flags);
        flags.cursorPastLineEnd = true;
        if (flags.inlineConversion) {
            // The command turns it on again together with its window subclass.
            flags.inlineConversion = false;
            WinSendMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(kInlineConversionCommand), 0);
        }
        if (flags.showLineNumbers) {
            g_editor.view.lineNumberWidth = static_cast<LONG>(g_editor.view.cellWidth) * 5 + 1;
        }
        WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
        SetSwitchItemTexts(g_editor.windows.mainMenu);
        WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
    }
}

}  // namespace

void SwitchesFromBits(std::uint32_t bits, EditorFlags* flags)
{
    for (std::size_t i = 0; i < std::size(kSwitchOrder); ++i) {
        flags->*kSwitchOrder[i] = (bits >> i) & 1;
    }
}

std::uint32_t SwitchesToBits(const EditorFlags& flags)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < std::size(kSwitchOrder); ++i) {
        bits |= static_cast<std::uint32_t>(flags.*kSwitchOrder[i]) << i;
    }
    return bits;
}

void SelectEditorFont()
{
    FATTRS& font = g_editor.appearance.editorFont;
    const HPS editPs = g_editor.view.editPs;
    // Both presentation spaces take the chosen face; without one the edit
    // window keeps the face it has.
    if (font.szFacename[0] == '\0') {
        PrimeFaceName(editPs, &font);
    }
    if (g_editor.windows.framePs != NULLHANDLE) {
        GpiCreateLogFont(g_editor.windows.framePs, font.szFacename, kEditorFontId, &font);
        GpiSetCharSet(g_editor.windows.framePs, kEditorFontId);
    }
    GpiCreateLogFont(editPs, font.szFacename, kEditorFontId, &font);
    GpiSetCharSet(editPs, kEditorFontId);
    // The cells follow the font actually selected: a size other than the
    // default's would otherwise draw rows over each other.
    TakeCellMetrics(editPs);
}

void LoadSettings(HWND edit)
{
    ViewState& v = g_editor.view;
    const HDC dc = WinOpenWindowDC(edit);
    const SIZEL page{0, 0};
    v.editPs = GpiCreatePS(g_editor.windows.hab, dc, &page, PU_PELS | GPIA_ASSOC | GPIT_MICRO);
    GpiSetColor(v.editPs, SYSCLR_WINDOWTEXT);
    GpiSetBackColor(v.editPs, SYSCLR_WINDOW);
    GpiSetBackMix(v.editPs, BM_OVERPAINT);

    v.topLine = v.cursorRow = v.leftColumn = v.cursorColumn = 0;
    v.paintedTopLine = v.paintedLeftColumn = 0;
    g_editor.windows.framePosition = SWP{0, 500, 500, 0, 0, NULLHANDLE, NULLHANDLE, 0, 0};

    WinQueryWindowRect(edit, &v.editRect);
    TakeCellMetrics(v.editPs);
    FATTRS& font = g_editor.appearance.editorFont;
    font.usRecordLength = sizeof(FATTRS);
    font.lMaxBaselineExt = static_cast<LONG>(v.cellHeight);
    font.lAveCharWidth = static_cast<LONG>(v.cellWidth);
    font.fsFontUse = FATTR_FONTUSE_NOMIX;
    PrimeFaceName(v.editPs, &font);

    ReadSettingsFile();
    g_editor.flags.keywordIndexName = "EPMKWHLP.NDX";

    SelectEditorFont();
    if (g_editor.flags.showLineNumbers) {
        v.lineNumberWidth = static_cast<LONG>(v.cellWidth) * 5 + 1;
    }

    TakeEditMetrics();
    ResetScrollBars();
}

void SaveSettingsFile()
{
    std::array<std::uint8_t, kSettingsFileSize> bytes{};
    ByteWriter writer(bytes.data());
    WriteFont(writer, g_editor.appearance.editorFont);
    std::array<char, kTextBytes> text{};
    std::memcpy(text.data(), g_editor.appearance.text, strnlen(g_editor.appearance.text, kTextBytes - 1));
    writer.Bytes(text.data(), text.size());
    SWP position = g_editor.windows.framePosition;
    WinQueryWindowPos(g_editor.windows.frame, &position);
    WriteSwp(writer, position);
    writer.U32(SwitchesToBits(g_editor.flags));

    WriteSettingsBytes(kSettingsFileName,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
