// The font dialog through the real editor: the fonts the layer offers, one
// line each; the chosen one changes the cells of the text at once, comes
// back selected at the next opening and at the next start; a double click
// chooses as Enter does; Cancel keeps the font.
#include "settings_dialogs_fixture.h"

#include <cstring>
#include <vector>

#include "core/editor_state.h"
#include "platform/gpi.h"
#include "resources/dialog_ids.h"
#include "platform/testing/test_hooks.h"
#include "tools/font_dialog.h"

namespace {

constexpr USHORT kFontCommand = 2315;

class FontDialogTest : public SettingsDialogs {
protected:
    // GpiQueryFonts returns how many fonts it has left to report, so a first call with a count of
    // zero and no buffer yields the total, and a second call fills a vector of that size. The
    // order is kept as delivered, because the tests use a position in this vector as a line number
    // in the dialog's list.
    static std::vector<FONTMETRICS> OfferedFonts()
    {
        LONG none = 0;
        const LONG total = GpiQueryFonts(g_editor.view.editPs, QF_PUBLIC | QF_PRIVATE, nullptr, &none, 0, nullptr);
        std::vector<FONTMETRICS> fonts(static_cast<std::size_t>(std::max<LONG>(total, 0)));
        // The count goes in as the room available and comes back as the number of records filled,
        // so the vector is cut to it afterwards.
        LONG count = total;
        GpiQueryFonts(g_editor.view.editPs, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), fonts.data());
        fonts.resize(static_cast<std::size_t>(count));
        return fonts;
    }

    static std::vector<std::string> Lines(HWND dialog)
    {
        std::vector<std::string> lines;
        const auto count = SHORT1FROMMR(WinSendDlgItemMsg(dialog, kFontListId, LM_QUERYITEMCOUNT, 0, 0));
        for (SHORT i = 0; i < count; ++i) {
            // The buffer is cleared for each line, and its size travels with the query so that the
            // list cannot write past it.
            char text[80] = {};
            WinSendDlgItemMsg(dialog, kFontListId, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
            lines.emplace_back(text);
        }
        return lines;
    }

    // With nothing selected the list answers LIT_NONE, which the cast to SHORT turns into -1, a
    // value that matches no line.
    static SHORT Selected(HWND dialog)
    {
        return static_cast<SHORT>(
            SHORT1FROMMR(WinSendDlgItemMsg(dialog, kFontListId, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
    }

    // This only moves the selection. The dialog acts on it when a button or a double click
    // follows.
    static void Select(HWND dialog, SHORT line)
    {
        WinSendDlgItemMsg(dialog, kFontListId, LM_SELECTITEM, MPFROMSHORT(line), MPFROMSHORT(TRUE));
    }

    // An image font of another height than the text has now.
    static SHORT OtherSize(const std::vector<FONTMETRICS>& fonts, LONG notHeight)
    {
        for (std::size_t i = 1; i < fonts.size(); ++i) {
            // Bit 0 of fsDefn marks an outline font. If no font qualifies the result is -1, which
            // the tests must rule out before using it as an index.
            if ((fonts[i].fsDefn & 1) == 0 && fonts[i].lMaxBaselineExt != notHeight) {
                return static_cast<SHORT>(i);
            }
        }
        return -1;
    }

    // Taking the array by reference keeps its size of 32, so a name that fills the field without a
    // terminating zero is still read within bounds.
    static std::string FaceOf(const char (&face)[32]) { return std::string(face, strnlen(face, sizeof face)); }
};

TEST(FontLines, ImageFontsShowTheirSizeOutlineFontsTheirNameAlone)
{
    FONTMETRICS image{};
    std::strcpy(image.szFacename, "Mono");
    image.lAveCharWidth = 8;
    image.lMaxBaselineExt = 16;
    EXPECT_EQ(FontLineText(image), "Mono - 8 X 16");
    FONTMETRICS outline = image;
    // The copy keeps the width of 8 and the height of 16, so the outline bit alone must make the
    // size vanish from the line.
    outline.fsDefn = 1;
    EXPECT_EQ(FontLineText(outline), "Mono");
    image.lMatch = 7;
    const FATTRS attributes = FontAttributesOf(image);
    // The record length is the size of FATTRS itself: 2+2+4+32+2+2+4+4+2+2 = 56 bytes.
    EXPECT_EQ(attributes.usRecordLength, 56);
    EXPECT_STREQ(attributes.szFacename, "Mono");
    EXPECT_EQ(attributes.lMatch, 7);
    EXPECT_EQ(attributes.lMaxBaselineExt, 16);
    EXPECT_EQ(attributes.lAveCharWidth, 8);
    EXPECT_EQ(attributes.fsFontUse, FATTR_FONTUSE_NOMIX);
}

TEST_F(FontDialogTest, ListsTheOfferedFontsAndTheChoiceChangesTheCellsAndComesBack)
{
    StartEditorOnText();
    const std::vector<FONTMETRICS> fonts = OfferedFonts();
    ASSERT_FALSE(fonts.empty());
    // The current cell height is excluded so that the later comparison of heights proves a change.
    const SHORT choice = OtherSize(fonts, static_cast<LONG>(g_editor.view.cellHeight));
    ASSERT_GE(choice, 0) << "the layer offers image fonts of several sizes";
    RunWith(kFontCommand, kFontDialogId, [&](HWND dialog) {
        std::vector<std::string> expected;
        // The expected lines come from the same formatter as FontLineTest's literal checks use, so
        // this comparison is about which fonts are listed and in what order.
        for (const FONTMETRICS& font : fonts) {
            expected.push_back(FontLineText(font));
        }
        EXPECT_EQ(Lines(dialog), expected);
        EXPECT_EQ(Selected(dialog), 0) << "the first opening selects the first line";
        KeepPicture(dialog, "font_dialog.png");
        Select(dialog, choice);
        Click(dialog, DID_OK);
    });
    // The reference points into the test's own vector, which nothing changes later, so it stays
    // valid across the restart below.
    const FONTMETRICS& chosen = fonts[static_cast<std::size_t>(choice)];
    EXPECT_EQ(FaceOf(g_editor.appearance.editorFont.szFacename), FaceOf(chosen.szFacename));
    EXPECT_EQ(static_cast<LONG>(g_editor.view.cellHeight), chosen.lMaxBaselineExt) << "the text's rows follow";
    EXPECT_EQ(static_cast<LONG>(g_editor.view.cellWidth), chosen.lAveCharWidth);
    // The frame draws through a presentation space of its own, so a correct edit area would not
    // prove that the frame took the font.
    FONTMETRICS frameFont{};
    ASSERT_TRUE(GpiQueryFontMetrics(g_editor.windows.framePs, sizeof frameFont, &frameFont));
    EXPECT_EQ(FaceOf(frameFont.szFacename), FaceOf(chosen.szFacename)) << "the frame's space too";

    RunWith(kFontCommand, kFontDialogId, [&](HWND dialog) {
        EXPECT_EQ(Selected(dialog), choice);
        EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dialog, kFontListId, LM_QUERYTOPINDEX, 0, 0)), choice)
            << "scrolled to the top";
        Click(dialog, DID_CANCEL);
    });

    // The second start uses the same path as the fixture's scratch directory, so the font has to
    // come back from what the first run stored.
    CloseAndShutDown();
    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    EXPECT_EQ(FaceOf(g_editor.appearance.editorFont.szFacename), FaceOf(chosen.szFacename));
    EXPECT_EQ(static_cast<LONG>(g_editor.view.cellHeight), chosen.lMaxBaselineExt) << "TQE.INI kept it";
    FONTMETRICS editFont{};
    ASSERT_TRUE(GpiQueryFontMetrics(g_editor.view.editPs, sizeof editFont, &editFont));
    EXPECT_EQ(FaceOf(editFont.szFacename), FaceOf(chosen.szFacename)) << "the text shows the stored face";
}

TEST_F(FontDialogTest, ADoubleClickChoosesAndCancelKeepsTheFont)
{
    StartEditorOnText();
    const std::vector<FONTMETRICS> fonts = OfferedFonts();
    const SHORT choice = OtherSize(fonts, static_cast<LONG>(g_editor.view.cellHeight));
    ASSERT_GE(choice, 0);
    const std::uint32_t heightBefore = g_editor.view.cellHeight;
    RunWith(kFontCommand, kFontDialogId, [&](HWND dialog) {
        Select(dialog, choice);
        Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(g_editor.view.cellHeight, heightBefore);
    RunWith(kFontCommand, kFontDialogId, [&](HWND dialog) {
        // The selection doubles as a probe of what was remembered: a choice kept despite Cancel
        // would show up here as its own line instead of 0.
        EXPECT_EQ(Selected(dialog), 0) << "Cancel chose nothing";
        // The line is selected first because the notification below names only the list and the
        // event, not the line.
        Select(dialog, choice);
        // What the list tells its owner on a double click.
        WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(kFontListId, LN_ENTER),
                   WinWindowFromID(dialog, kFontListId));
    });
    // No button was clicked in this run, so the double click itself must have closed the dialog.
    EXPECT_FALSE(Open(kFontDialogId));
    EXPECT_EQ(static_cast<LONG>(g_editor.view.cellHeight), fonts[static_cast<std::size_t>(choice)].lMaxBaselineExt);
}

}  // namespace
