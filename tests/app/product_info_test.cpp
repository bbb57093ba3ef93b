// The product information dialog from its template: modal on the frame,
// the version number from the string table in item 2000, and any command
// (its OK button, Enter, Esc) ending it.
#include <gtest/gtest.h>

#include <functional>

#include "app/product_info.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "dialog_probe.h"
#include "running_editor.h"

namespace {

// Starts the real editor without a file, because both tests need its frame as the dialog's owner,
// and attaches the probe that acts on the dialog while a modal call blocks the test.
class ProductInfo : public RunningEditor {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it registers the dialog templates and makes scratch_, which
        // the start path uses.
        RunningEditor::SetUp();
        ASSERT_TRUE(Start((scratch_ / "tqe").string()));
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    }

    // Call this before running the dialog, since the modal call returns only after something
    // inside it has ended the dialog.
    void WhileOpen(std::function<void(HWND)> probe) { probe_.WhileOpen(kProductInfoDialogId, std::move(probe)); }

    DialogProbe probe_;
};

std::string ItemText(HWND dialog, ULONG id)
{
    char text[81] = {};
    WinQueryDlgItemText(dialog, id, sizeof text, text);
    return text;
}

TEST_F(ProductInfo, ShowsTheVersionAndEndsWithItsOkButton)
{
    std::string version;
    std::string title;
    HWND owner = NULLHANDLE;
    // Runs inside WinDlgBox below, so everything checked later is copied out while the dialog
    // still exists.
    WhileOpen([&](HWND dialog) {
        ASSERT_NE(dialog, NULLHANDLE);
        version = ItemText(dialog, kVersionFieldId);
        char text[64] = {};
        WinQueryWindowText(dialog, sizeof text, text);
        title = text;
        owner = WinQueryWindow(dialog, QW_OWNER);
        WinSendDlgItemMsg(dialog, DID_OK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, g_editor.windows.frame, ProductInfoDialog, NULLHANDLE,
                        kProductInfoDialogId, nullptr),
              TRUE);
    char expected[81] = {};
    WinLoadString(g_editor.windows.hab, NULLHANDLE, 99, sizeof expected, expected);
    EXPECT_EQ(version, expected);
    // The literal pins the string table's own text, trailing space included; the comparison above
    // would pass with any version.
    EXPECT_EQ(version, "1.16 ");
    EXPECT_EQ(title, "Product information");
    EXPECT_EQ(owner, g_editor.windows.frame);
}

TEST_F(ProductInfo, EnterAndEscEndTheDialogRunOnTheFrame)
{
    for (const USHORT key : {VK_NEWLINE, VK_ESC}) {
        SCOPED_TRACE(key);
        bool seen = false;
        WhileOpen([&](HWND dialog) {
            seen = dialog != NULLHANDLE;
            // Posted, not sent, so the key passes through the dialog's own message loop; the
            // virtual key is the high word of the second parameter.
            WinPostMsg(dialog, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_CHAR, 1, 0), MPFROM2SHORT(0, key));
        });
        RunProductInfoDialog();  // returns only once the dialog has ended
        EXPECT_TRUE(seen);
        EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kProductInfoDialogId), NULLHANDLE);
    }
}

}  // namespace
