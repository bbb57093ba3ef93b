// The toolbar-assignment dialog in the running editor, opened by toolbar
// button 10: assigning commands and dialogs, clearing, pictures chosen and
// dropped, saving; its picture is kept as a test artefact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../app/dialog_probe.h"
#include "../app/running_editor.h"
#include "core/dialog_support.h"
#include "core/resource_strings.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_input.h"
#include "platform/testing/test_hooks_menus.h"
#include "resources/dialog_ids.h"
#include "resources/pictures/bitmap_writer.h"
#include "tools/toolbar_buttons.h"
#include "tools/toolbar_dialog.h"
#include "tools/toolbar_file.h"

namespace {

// Drives the assignment dialog by sending it the messages its controls would send, then checks
// g_toolButtons, the toolbar's pixels and TBAR.CFG. The steps run inside the dialog's loop, so
// anything that a later step would change, or that is gone once the dialog closes, is copied to a
// local and compared afterwards. Assignments take effect at once, so the Cancel that ends each run
// does not undo them. The editor is started with the scratch directory as its current one, which
// is where a save puts its file.
std::string Sjis(const char* utf8) { return cp932::FromUtf8(utf8); }

class ToolbarDialogTest : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        // Remembered before the change, because the current directory belongs to the whole test
        // process and must be put back for later tests.
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_);
        // The program path names the build directory while the current directory is the scratch
        // one, so the two stay distinct.
        ASSERT_TRUE(Start(BuildDirectory() + "tqe"));
        Settle();
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
        g_editor.flags.toolbarShown = true;
        WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
        Settle();
    }
    void TearDown() override
    {
        // Steps out of the scratch directory before the base class tears down, the reverse of
        // SetUp's order.
        std::filesystem::current_path(saved_);
        RunningEditor::TearDown();
    }

    // Opens the dialog with toolbar button 10, runs `steps` in it, and
    // closes it with Cancel.
    void WithDialog(std::function<void(HWND)> steps)
    {
        // Nothing settles between the click and WhileOpen: the dialog has to open while the probe
        // is waiting for it.
        ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.windows.toolbarMenu, kFirstToolbarItem + 9));
        probe_.WhileOpen(kToolbarDialogId, [steps](HWND dialog) {
            ASSERT_NE(dialog, NULLHANDLE);
            steps(dialog);
            // An ASSERT that fails in `steps` returns from `steps` alone, so this line still runs
            // and ends the dialog's loop.
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        });
        Settle();
    }

    // WinSendMsg returns only after the dialog has handled the command, so the next step can read
    // the result directly.
    static void Press(HWND dialog, ULONG id) { WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), 0); }
    static void SelectButton(HWND dialog, int number)
    {
        // List items count from 0 and buttons from 1: button 4 is item 3.
        WinSendDlgItemMsg(dialog, kToolbarButtonBoxId, LM_SELECTITEM, MPFROMSHORT(number - 1), TRUE);
    }
    static std::string FunctionText(HWND dialog)
    {
        char text[100] = {};
        WinQueryDlgItemText(dialog, kToolbarFunctionBoxId, sizeof text, text);
        return text;
    }

    DialogProbe probe_;
    std::filesystem::path saved_;
};

TEST_F(ToolbarDialogTest, AssignsCommandsAndDialogsAndClears)
{
    // String 133 is the name of command 133, so typing this text must leave that number in the
    // entry.
    const std::string lineNumbers = LoadResourceString(133, 80);
    std::vector<std::string> buttons;
    std::string labelOfButton2, labelAfterClear;
    bool previewShown = false;
    WithDialog([&](HWND dialog) {
        buttons = ListItemTexts(dialog, kToolbarButtonBoxId);
        SelectButton(dialog, 2);
        labelOfButton2 = FunctionText(dialog);
        // A static control without a picture answers SM_QUERYHANDLE with 0.
        previewShown = WinSendDlgItemMsg(dialog, kToolbarPreviewId, SM_QUERYHANDLE, 0, 0) != 0;
        // Button 4: a command by its exact name.
        SelectButton(dialog, 4);
        Press(dialog, kToolbarCommandsButtonId);
        // The name is typed into the field, not picked from the list, so Assign has to find the
        // command by its text.
        WinSetDlgItemText(dialog, kToolbarFunctionBoxId, lineNumbers.c_str());
        Press(dialog, kToolbarAssignButtonId);
        // Button 5: the pipe shell from the dialog list.
        SelectButton(dialog, 5);
        Press(dialog, kToolbarDialogsButtonId);
        // Item 8 counted from 0 is the ninth dialog name; it must store dialog number 2310.
        WinSendDlgItemMsg(dialog, kToolbarFunctionBoxId, LM_SELECTITEM, MPFROMSHORT(8), TRUE);
        // OK assigns the selection and leaves the dialog open: the steps below go on using it.
        Press(dialog, DID_OK);
        // Button 3 cleared.
        SelectButton(dialog, 3);
        Press(dialog, kToolbarClearButtonId);
        labelAfterClear = FunctionText(dialog);
        // A name that is no command changes nothing.
        SelectButton(dialog, 6);
        Press(dialog, kToolbarCommandsButtonId);
        WinSetDlgItemText(dialog, kToolbarFunctionBoxId, "no such command");
        Press(dialog, kToolbarAssignButtonId);
        std::filesystem::create_directories(TESSERA_TEST_OUTPUT);
        // Button 2 has a label and a picture, so the kept image shows both filled in.
        SelectButton(dialog, 2);
        testhooks::SaveWindowPicture(dialog, (std::filesystem::path(TESSERA_TEST_OUTPUT) / "toolbar_dialog.png").c_str());
    });
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(buttons[0], "ToolBar 1");
    EXPECT_EQ(buttons[9], "ToolBar 10");
    // The field's text is in code page 932, so the expected literal is converted before comparing.
    EXPECT_EQ(labelOfButton2, Sjis("検索"));
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(g_toolButtons[3].kind, kButtonCommand);
    EXPECT_EQ(g_toolButtons[3].number, 133);
    EXPECT_EQ(g_toolButtons[4].kind, kButtonDialog);
    EXPECT_EQ(g_toolButtons[4].number, 2310);
    EXPECT_EQ(g_toolButtons[2].kind, kButtonUnassigned);
    EXPECT_EQ(g_toolButtons[2].picture, nullptr);
    EXPECT_EQ(labelAfterClear, Sjis("未使用"));
    EXPECT_EQ(g_toolButtons[5].kind, kButtonUnassigned);
    // Changes took effect at once; nothing was saved.
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "TBAR.CFG"));
}

TEST_F(ToolbarDialogTest, PicturesChosenOrDroppedGoOnTheButton)
{
    const pictures::Picture red = pictures::Drawn(std::vector<std::string>(16, std::string(16, 'r')), {{'r', 0xFF0000}});
    const std::string picture = WriteFile("red.bmp", pictures::BitmapFile(red, 24, pictures::Header::Old));
    // Begins with the bitmap signature "BM" but has no header behind it, so looking at the first
    // two bytes is not enough to refuse it.
    const std::string broken = WriteFile("broken.bmp", "BM and nothing else");
    testhooks::ScriptFileDialogs(true);
    // Answers are used in the order queued: the first press gets the broken file, the second the
    // good one.
    testhooks::QueueFileDialogAnswer({DID_OK, broken});
    testhooks::QueueFileDialogAnswer({DID_OK, picture});
    const auto before = testhooks::ToolbarItemPicture(g_editor.windows.toolbarMenu, kFirstToolbarItem + 6);
    testhooks::WindowImage afterBroken;
    WithDialog([&](HWND dialog) {
        SelectButton(dialog, 7);
        Press(dialog, kToolbarPictureButtonId);
        // Has to be taken between the two presses, because the second one replaces the picture.
        afterBroken = testhooks::ToolbarItemPicture(g_editor.windows.toolbarMenu, kFirstToolbarItem + 6);
        Press(dialog, kToolbarPictureButtonId);
    });
    ASSERT_EQ(testhooks::FileDialogCalls().size(), 2u);
    EXPECT_EQ(testhooks::FileDialogCalls()[0].title, "ToolBar Face Assign");
    EXPECT_EQ(testhooks::FileDialogCalls()[0].initialFile, "*.ICO *.BMP");
    EXPECT_EQ(afterBroken.pixels, before.pixels);  // a file that makes no picture changes nothing
    const auto shown = testhooks::ToolbarItemPicture(g_editor.windows.toolbarMenu, kFirstToolbarItem + 6);
    ASSERT_EQ(shown.width, 16);
    // The mask drops the top byte and leaves red, green and blue. The picture is one solid colour,
    // so any pixel would do.
    EXPECT_EQ(shown.At(3, 3) & 0xFFFFFF, 0xFF0000u);
    ASSERT_NE(g_toolButtons[6].picture, nullptr);
    EXPECT_EQ(std::string(g_toolButtons[6].picture), picture);
}

TEST_F(ToolbarDialogTest, ADropOfOnePictureIsTakenAndOfTwoRefused)
{
    const pictures::Picture blue = pictures::Drawn(std::vector<std::string>(16, std::string(16, 'b')), {{'b', 0x0000FF}});
    const std::string one = WriteFile("blue.bmp", pictures::BitmapFile(blue, 8, pictures::Header::Extended));
    const std::string two = WriteFile("also.bmp", pictures::BitmapFile(blue, 4, pictures::Header::Old));
    testhooks::DropOutcome single;
    // Starts as true so that the test fails if the steps never run.
    bool takenFromTwo = true;
    WithDialog([&](HWND dialog) {
        SelectButton(dialog, 8);
        // The refused drop comes first, while the button has no picture yet; a pointer that is set
        // afterwards can only come from this drop.
        testhooks::InjectDrop(dialog, {one, two}, 10, 10);
        Settle();
        // Read before the second drop, which sets the same pointer.
        takenFromTwo = g_toolButtons[7].picture != nullptr;
        single = testhooks::InjectDrop(dialog, {one}, 10, 10);
        Settle();
    });
    EXPECT_FALSE(takenFromTwo);
    EXPECT_TRUE(single.dropped);
    ASSERT_NE(g_toolButtons[7].picture, nullptr);
    EXPECT_EQ(std::string(g_toolButtons[7].picture), one);
    const auto shown = testhooks::ToolbarItemPicture(g_editor.windows.toolbarMenu, kFirstToolbarItem + 7);
    ASSERT_EQ(shown.width, 16);
    EXPECT_EQ(shown.At(5, 5) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ToolbarDialogTest, SaveButtonWritesTheStartDirectory)
{
    WithDialog([&](HWND dialog) {
        SelectButton(dialog, 4);
        Press(dialog, kToolbarCommandsButtonId);
        Press(dialog, kToolbarAssignButtonId);  // the first name of the sorted list
        Press(dialog, kToolbarSaveButtonId);
    });
    std::ifstream in(scratch_ / "TBAR.CFG", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Compared with the live table written out again, so the test depends neither on which name
    // sorts first nor on the file's layout.
    EXPECT_EQ(bytes, ToolbarFileBytes(g_toolButtons));
    // Without this, a failed assignment would go unnoticed, as file and table would still agree.
    EXPECT_EQ(g_toolButtons[3].kind, kButtonCommand);
}

}  // namespace
