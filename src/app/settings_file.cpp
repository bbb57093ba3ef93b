/*
 * Moves settings between the global editor state and a small file. Loading first creates and
 * measures the edit window's presentation space, so that usable defaults exist before the file is
 * laid over them; then it selects the font and measures the cells again. Saving collects the same
 * state, but asks the frame window for its position. The byte layout itself is left to
 * SettingsFileBytes and ReadSettingsFileBytes.
 */
#include "app/settings_file.h"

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

constexpr std::size_t kFaceNamePrefix = 8;
constexpr ULONG kInlineConversionCommand = 2108;
constexpr LONG kEditorFontId = 1;

// An entry's index is its bit in the stored word, so reordering or inserting entries changes what
// existing files mean. toolbarShown is entry 3 and stands for 0x8, menuBarShown is entry 9 and
// stands for 0x200.
bool EditorFlags::*const kSwitchOrder[] = {
    &EditorFlags::convertAtCursor, &EditorFlags::inlineConversion, &EditorFlags::showLineNumbers,
    &EditorFlags::toolbarShown,    &EditorFlags::insertMode,       &EditorFlags::autoIndent,
    &EditorFlags::showLineEnds,    &EditorFlags::cursorPastLineEnd, &EditorFlags::boxMode,
    &EditorFlags::menuBarShown,
};

// The first eight bytes of the presentation space's current face name.
void PrimeFaceName(HPS ps, FATTRS* font)
{
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(ps, sizeof metrics, &metrics);
    // Clearing the whole field also terminates a name that is cut at eight bytes.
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

// The file's record of what the editor holds now: before the file is read,
// the defaults it is read over.
StoredSettings CurrentSettings()
{
    StoredSettings settings;
    settings.editorFont = g_editor.appearance.editorFont;
    std::memcpy(settings.text, g_editor.appearance.text, sizeof settings.text);
    settings.framePosition = g_editor.windows.framePosition;
    settings.switches = SwitchesToBits(g_editor.flags);
    return settings;
}

void ReadSettingsFile()
{
    const std::optional<std::string> file = ReadSettingsBytes(kSettingsFileName);
    if (!file) {
        return;
    }
    StoredSettings settings = CurrentSettings();
    const SettingsBlocksRead read = ReadSettingsFileBytes(*file, &settings);
    g_editor.appearance.editorFont = settings.editorFont;
    std::memcpy(g_editor.appearance.text, settings.text, sizeof settings.text);
    // The stored position may come from a larger screen, so it is fitted to the present one before
    // use.
    g_editor.windows.framePosition = KeepOnScreen(settings.framePosition,
                                                  WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                                                  WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    // A file that ends before the switch word still supplies its font and position; the flags then
    // keep their present values.
    if (!read.switches) {
        return;
    }
    EditorFlags& flags = g_editor.flags;
    SwitchesFromBits(settings.switches, &flags);
    // Overrides the stored bit, so this switch is on after each file that carries the switch word.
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

}  // namespace

// A clear bit turns its switch off rather than leaving it alone. Bits 10 and above are ignored.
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
        // A bool converts to 0 or 1, so each switch fills just its own bit: showLineNumbers and
        // insertMode alone give 0x4 | 0x10 = 0x14.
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
    // The frame's space is skipped while its handle is null; the edit window's space is set up
    // either way.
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
    // A zero page size asks for the default page, and PU_PELS makes the units pixels, so the font
    // metrics can serve directly as cell sizes.
    const SIZEL page{0, 0};
    v.editPs = GpiCreatePS(g_editor.windows.hab, dc, &page, PU_PELS | GPIA_ASSOC | GPIT_MICRO);
    GpiSetColor(v.editPs, SYSCLR_WINDOWTEXT);
    GpiSetBackColor(v.editPs, SYSCLR_WINDOW);
    GpiSetBackMix(v.editPs, BM_OVERPAINT);

    v.topLine = v.cursorRow = v.leftColumn = v.cursorColumn = 0;
    v.paintedTopLine = v.paintedLeftColumn = 0;
    // SWP's members begin fl, cy, cx, y, x, so this is a frame of 500 by 500 at the origin.
    g_editor.windows.framePosition = SWP{0, 500, 500, 0, 0, NULLHANDLE, NULLHANDLE, 0, 0};

    WinQueryWindowRect(edit, &v.editRect);
    TakeCellMetrics(v.editPs);
    FATTRS& font = g_editor.appearance.editorFont;
    // These values describe the default font and must be in place before the file is read:
    // CurrentSettings copies them into the record, where they stand in for whatever a short file
    // lacks.
    font.usRecordLength = sizeof(FATTRS);
    font.lMaxBaselineExt = static_cast<LONG>(v.cellHeight);
    font.lAveCharWidth = static_cast<LONG>(v.cellWidth);
    font.fsFontUse = FATTR_FONTUSE_NOMIX;
    PrimeFaceName(v.editPs, &font);

    ReadSettingsFile();
    g_editor.flags.keywordIndexName = "EPMKWHLP.NDX";

    SelectEditorFont();
    if (g_editor.flags.showLineNumbers) {
        // ReadSettingsFile worked this out from the default font's cells, so it is repeated with
        // the selected font's. The width is five cells and one pixel: cells 8 wide give 41.
        v.lineNumberWidth = static_cast<LONG>(v.cellWidth) * 5 + 1;
    }

    TakeEditMetrics();
    ResetScrollBars();
}

void SaveSettingsFile()
{
    StoredSettings settings = CurrentSettings();
    // Replaces the remembered position with the frame's actual one, so the frame window must still
    // exist when the settings are saved.
    WinQueryWindowPos(g_editor.windows.frame, &settings.framePosition);
    const auto bytes = SettingsFileBytes(settings);
    // The view only borrows the array's bytes, which live until the function returns.
    WriteSettingsBytes(kSettingsFileName,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
