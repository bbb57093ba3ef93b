// The input method's unconfirmed text without inline conversion: the popup
// shows it in the editor's own font and size, just above the cursor line,
// and the input method is told to keep the popup and the line clear.
#include <gtest/gtest.h>

#include <algorithm>

#include "running_editor.h"
#include "app/settings_file.h"
#include "core/editor_state.h"
#include "platform/cp932.h"
#include "platform/gpi.h"
#include "platform/testing/test_hooks_input.h"
#include "view/view_geometry.h"

namespace {

class PreeditPopup : public RunningEditor {};

TEST_F(PreeditPopup, ShowsTheTextInTheEditorsFontAboveTheCursorLine)
{
    ASSERT_TRUE(StartOnFile("doc.txt", "abc\r\ndef\r\nghi\r\n"));
    ASSERT_FALSE(g_editor.flags.inlineConversion);
    // A larger editor font than the default, as the font dialog selects it.
    g_editor.appearance.editorFont.lMaxBaselineExt = 2 * static_cast<LONG>(g_editor.view.cellHeight);
    g_editor.appearance.editorFont.lAveCharWidth = 2 * static_cast<LONG>(g_editor.view.cellWidth);
    SelectEditorFont();
    PlaceCursor(1, 2);
    Settle();
    FONTMETRICS editor{};
    ASSERT_TRUE(GpiQueryFontMetrics(g_editor.view.editPs, sizeof editor, &editor));

    testhooks::InjectPreedit(g_editor.windows.edit, "\u306B\u307B\u3093\u3054", 4);  // にほんご
    Settle();
    const testhooks::PreeditPopupView popup = testhooks::PreeditPopupOf(g_editor.windows.frame, g_editor.windows.edit);
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(cp932::FromUtf8(popup.family), std::string(editor.szFacename));
    EXPECT_EQ(popup.textHeight, editor.lMaxBaselineExt) << "the editor's size, not the desktop's";

    const RECTL told = testhooks::InputMethodRectangle(g_editor.windows.edit);
    const LONG cursorTop = told.yBottom + static_cast<LONG>(g_editor.view.cellHeight);
    EXPECT_EQ(popup.rect.yBottom, cursorTop) << "the popup's lower edge on the cursor line's top";
    EXPECT_EQ(popup.rect.xLeft, told.xLeft);
    EXPECT_EQ(told.yTop, popup.rect.yTop) << "the input method keeps the popup clear too";
    EXPECT_GE(told.xRight, popup.rect.xRight);
}

}  // namespace
