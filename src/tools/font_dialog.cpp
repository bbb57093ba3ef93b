/*
 * Lists the fonts of the edit window's presentation space and makes the chosen one the editor
 * font. Open fetches the metrics into g_list and appends one line for each font; Choose takes the
 * number of the selected line as the index into those metrics, so lines and metrics must keep the
 * same order. The metrics live in the pool for one opening and are released on each way out.
 */
#include "tools/font_dialog.h"

#include <cstdio>
#include <cstring>

#include "core/editor_state.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "store/memory_pool.h"
#include "view/dialog_position.h"

namespace {

constexpr USHORT kOutlineFont = 0x0001;

// The fonts of the current opening, from the memory pool.
struct FontList {
    FONTMETRICS* fonts = nullptr;
    LONG count = 0;
};
FontList g_list;

// Can be called repeatedly, because the pointer is null after the first call. That matters on
// closing, where WM_DESTROY releases again after Choose or Cancel has done so.
void ReleaseFontList()
{
    if (g_list.fonts != nullptr) {
        PoolFree(g_list.fonts);
    }
    g_list = FontList{};
}

MRESULT ToList(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendDlgItemMsg(dialog, kFontListId, msg, mp1, mp2);
}

void FetchFonts()
{
    const HPS ps = g_editor.view.editPs;
    const ULONG options = QF_PUBLIC | QF_PRIVATE;
    LONG none = 0;
    // Asked for zero fonts, the query copies nothing and returns how many there are, which sizes
    // the block for the second call.
    const LONG offered = GpiQueryFonts(ps, options, nullptr, &none, 0, nullptr);
    if (offered <= 0) {
        return;
    }
    g_list.fonts = static_cast<FONTMETRICS*>(PoolAlloc(static_cast<ULONG>(offered) * sizeof(FONTMETRICS)));
    if (g_list.fonts == nullptr) {
        return;
    }
    LONG count = offered;
    if (GpiQueryFonts(ps, options, nullptr, &count, sizeof(FONTMETRICS), g_list.fonts) == GPI_ALTERROR) {
        count = 0;
    }
    // The count is set last and stays 0 after a failed step, so Open then fills no lines.
    g_list.count = count;
}

void Open(HWND dialog)
{
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.font);
    ReleaseFontList();
    FetchFonts();
    for (LONG i = 0; i < g_list.count; ++i) {
        // A line that cannot be added is missing from the list.
        ToList(dialog, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(FontLineText(g_list.fonts[i]).c_str()));
    }
    // When the list has become shorter, no line is chosen: Enter keeps the font.
    if (g_editor.dialogPlaces.fontChoice < g_list.count) {
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(g_editor.dialogPlaces.fontChoice), MPFROMSHORT(TRUE));
        ToList(dialog, LM_SETTOPINDEX, MPFROMSHORT(g_editor.dialogPlaces.fontChoice), 0);
    }
}

void Choose(HWND dialog)
{
    if (g_list.fonts != nullptr) {
        const auto chosen = static_cast<SHORT>(SHORT1FROMMR(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
        // Without a selection the editor font and the remembered choice stay as they are, yet the
        // dialog still closes normally.
        if (chosen != LIT_NONE && chosen < g_list.count) {
            g_editor.dialogPlaces.fontChoice = chosen;
            g_editor.appearance.editorFont = FontAttributesOf(g_list.fonts[chosen]);
        }
    }
    ReleaseFontList();
    RememberDialogPlace(dialog, g_editor.dialogPlaces.font);
    WinDismissDlg(dialog, DID_OK);
    WinInvalidateRect(g_editor.windows.frame, nullptr, TRUE);
}

}  // namespace

// An image font with average width 8 and extent 16 shows as its face name followed by " - 8 X 16";
// an outline font shows its name alone. The length is bounded by the array, in case the face name
// fills it without a terminator.
std::string FontLineText(const FONTMETRICS& font)
{
    std::string line(font.szFacename, strnlen(font.szFacename, sizeof font.szFacename));
    if ((font.fsDefn & kOutlineFont) == 0) {
        char size[40];
        std::snprintf(size, sizeof size, " - %ld X %d", static_cast<long>(font.lAveCharWidth),
                      static_cast<SHORT>(font.lMaxBaselineExt & 0xFFFF));
        line += size;
    }
    return line;
}

FATTRS FontAttributesOf(const FONTMETRICS& font)
{
    FATTRS attributes{};
    attributes.usRecordLength = sizeof(FATTRS);
    // The match number asks for exactly the listed font, not one merely close in name and size.
    attributes.lMatch = font.lMatch;
    std::memcpy(attributes.szFacename, font.szFacename, sizeof attributes.szFacename);
    // A face name that fills the array loses its last byte, so that the copy always ends.
    attributes.szFacename[sizeof attributes.szFacename - 1] = '\0';
    attributes.usCodePage = font.usCodePage;
    attributes.lMaxBaselineExt = font.lMaxBaselineExt;
    attributes.lAveCharWidth = font.lAveCharWidth;
    attributes.fsType = 0;
    attributes.fsFontUse = FATTR_FONTUSE_NOMIX;
    return attributes;
}

MRESULT FontDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog);
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            Choose(dialog);
        } else if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            // Cancel leaves the place it stood unremembered.
            ReleaseFontList();
            // The result is the same as after a choice, so the caller cannot tell the two apart by
            // it; the editor font is simply unchanged.
            WinDismissDlg(dialog, DID_OK);
        }
        return 0;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kFontListId && SHORT2FROMMP(mp1) == LN_ENTER) {
            Choose(dialog);
        }
        return 0;
    case WM_DESTROY:
        ReleaseFontList();
        break;
    default:
        break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
