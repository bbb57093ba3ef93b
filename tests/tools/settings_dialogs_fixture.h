// The real editor with its dialogs run by the dialog dispatch; the test's
// steps run inside the dialog's own loop, and each dialog's picture is kept
// as a test artefact.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "../app/dialog_probe.h"
#include "../app/running_editor.h"
#include "app/dialog_dispatch.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/win.h"

class SettingsDialogs : public RunningEditor {
protected:
    void StartEditorOnText()
    {
        ASSERT_TRUE(StartOnFile("text.txt", "alpha\r\nbeta\r\n"));
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    }

    // Runs dialog command `command` (dialog `dialogId`) with `steps` inside
    // it; they must end it.
    void RunWith(USHORT command, ULONG dialogId, std::function<void(HWND)> steps)
    {
        bool ran = false;
        probe_.WhileOpen(dialogId, [&ran, steps = std::move(steps)](HWND dialog) {
            ran = true;
            ASSERT_NE(dialog, NULLHANDLE);
            steps(dialog);
        });
        RunDialog(command);
        EXPECT_TRUE(ran) << "the dialog opened";
        Settle();
    }

    static void Click(HWND dialog, ULONG button) { WinSendDlgItemMsg(dialog, button, BM_CLICK, 0, 0); }
    static bool Checked(HWND dialog, ULONG button)
    {
        return WinSendDlgItemMsg(dialog, button, BM_QUERYCHECK, 0, 0) != 0;
    }
    static std::string Text(HWND dialog, ULONG id)
    {
        char text[128] = {};
        WinQueryDlgItemText(dialog, id, sizeof text, text);
        return text;
    }
    static bool Open(ULONG dialogId) { return WinWindowFromID(HWND_DESKTOP, dialogId) != NULLHANDLE; }

    static void KeepPicture(HWND dialog, const char* name)
    {
        const std::filesystem::path picture = std::filesystem::path(TESSERA_TEST_OUTPUT) / name;
        std::filesystem::create_directories(picture.parent_path());
        EXPECT_TRUE(testhooks::SaveWindowPicture(dialog, picture.c_str()));
    }

    DialogProbe probe_;
};
