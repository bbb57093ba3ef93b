// The key-assignment dialog through the real editor: the groups' key lists,
// the command shown for a key, binding and unbinding at once, the round
// trip through its save button and the next start, a failed save told,
// and its help.  Its picture is kept as a test artefact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../app/dialog_probe.h"
#include "../app/running_editor.h"
#include "app/dialog_dispatch.h"
#include "commands/command_registry.h"
#include "commands/key_file_format.h"
#include "commands/key_maps.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_graphics.h"
#include "resources/dialog_ids.h"

namespace {

namespace fs = std::filesystem;

// The command number RunWith gives to RunDialog. The window it opens is awaited under another
// number, kKeyAssignDialogId.
constexpr USHORT kKeyAssignmentCommand = 2312;

// A test calls StartHere once, then passes its work to RunWith as steps that run while the dialog
// is up. The steps have to close the dialog themselves, which they do here by clicking DID_CANCEL
// as their last action.
class KeyAssignment : public RunningEditor {
protected:
    void StartHere()
    {
        // The program path lies in the scratch directory, which is why the tests find the saved
        // KEY.CFG in scratch_ and why a second Start with the same path reads it again.
        ASSERT_TRUE(Start((scratch_ / "tqe").string()));
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    }

    void RunWith(std::function<void(HWND)> steps)
    {
        bool ran = false;
        // The steps are registered before the dialog opens, because RunDialog returns only once it
        // has closed. Capturing `ran` by reference works for the same reason: this frame outlives
        // the callback.
        probe_.WhileOpen(kKeyAssignDialogId, [&ran, steps = std::move(steps)](HWND dialog) {
            ran = true;
            // A failed ASSERT leaves only this lambda, not RunWith. Since `ran` is already set, a
            // dialog that did not appear is reported here and not a second time below.
            ASSERT_NE(dialog, NULLHANDLE);
            steps(dialog);
        });
        RunDialog(kKeyAssignmentCommand);
        EXPECT_TRUE(ran);
        EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kKeyAssignDialogId), NULLHANDLE) << "the steps ended it";
    }

    static void Click(HWND dialog, ULONG button) { WinSendDlgItemMsg(dialog, button, BM_CLICK, 0, 0); }
    static std::string Field(HWND dialog, ULONG box)
    {
        char text[128] = {};
        WinQueryDlgItemText(dialog, box, sizeof text, text);
        return text;
    }
    static std::vector<std::string> Items(HWND dialog, ULONG box)
    {
        std::vector<std::string> items;
        const auto count = SHORT1FROMMR(WinSendDlgItemMsg(dialog, box, LM_QUERYITEMCOUNT, 0, 0));
        for (SHORT i = 0; i < count; ++i) {
            char text[64] = {};
            // The first parameter packs the item index in its low half and the buffer size in its
            // high half. The text is cut to fit the 64 bytes, terminator included.
            WinSendDlgItemMsg(dialog, box, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
            items.emplace_back(text);
        }
        return items;
    }
    // Chooses the key item of that text, as a click on it does.
    static void ChooseKey(HWND dialog, const std::string& text)
    {
        // The comparison is exact, so callers must spell an item as the list does: "CTRL+ HOME"
        // has a blank after the plus and "SHIFT+INSERT" has none. The list holds the keys of the
        // chosen group, so the group button has to be clicked first.
        const std::vector<std::string> items = Items(dialog, kKeyListId);
        const auto at = std::find(items.begin(), items.end(), text);
        ASSERT_NE(at, items.end()) << text;
        WinSendDlgItemMsg(dialog, kKeyListId, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(at - items.begin())),
                          MPFROMSHORT(TRUE));
    }
    // The names are string resources whose id is the command number itself, so a test can compare
    // the dialog's text without repeating the name.
    static std::string NameOf(CommandId command)
    {
        char name[32] = {};
        WinLoadString(g_editor.windows.hab, NULLHANDLE, command, sizeof name, name);
        return name;
    }
    // The command is given by name, as a user would type it, and the dialog turns it back into a
    // number. The answer "Assigned" replaces the name in the same field, so the name must be
    // written again before each further binding.
    static void Bind(HWND dialog, const std::string& key, CommandId command)
    {
        ChooseKey(dialog, key);
        WinSetDlgItemText(dialog, kCommandBoxId, NameOf(command).c_str());
        Click(dialog, kBindButtonId);
        EXPECT_EQ(Field(dialog, kCommandBoxId), "Assigned") << key;
    }

    // Copies the maps in the order of the file's sections, so index 5 is the map of unmodified
    // virtual keys. A map ends at the entry with key 0. An unbound key keeps its entry with
    // command 0 and is therefore part of the comparison.
    static std::vector<std::vector<KeyMapEntry>> AllMaps()
    {
        std::vector<std::vector<KeyMapEntry>> maps;
        for (KeyMapEntry* KeyMaps::*map : kKeyFileOrder) {
            std::vector<KeyMapEntry> entries;
            for (const KeyMapEntry* e = g_keyMaps.*map; e->key != 0; ++e) {
                entries.push_back(*e);
            }
            maps.push_back(std::move(entries));
        }
        return maps;
    }

    // Created in StartHere and not in a constructor, because it needs the anchor block handle of
    // the running editor.
    DialogProbe probe_;
};

// The text shown for a key without a command. The source is UTF-8 while the dialog's texts are
// code page 932, so it is converted before comparing.
const std::string kUnused = cp932::FromUtf8("未使用");

TEST_F(KeyAssignment, GroupsListTheirKeysAndAKeyShowsItsCommand)
{
    StartHere();
    RunWith([](HWND dialog) {
        const std::vector<std::string> functions = Items(dialog, kCommandBoxId);
        ASSERT_EQ(functions.size(), 68u);
        EXPECT_TRUE(std::is_sorted(functions.begin(), functions.end())) << "sorted by name";

        Click(dialog, kVirtualGroupButtonId);
        const std::vector<std::string> keys = Items(dialog, kKeyListId);
        ASSERT_EQ(keys.size(), 31u);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_EQ(Field(dialog, kKeyListId), keys[0]) << "the first key is chosen";
        ChooseKey(dialog, "ENTER");
        EXPECT_EQ(Field(dialog, kCommandBoxId), cp932::FromUtf8("改行"));
        ChooseKey(dialog, "F5");
        EXPECT_EQ(Field(dialog, kCommandBoxId), kUnused);

        Click(dialog, kAltGroupButtonId);
        const std::vector<std::string> alt = Items(dialog, kKeyListId);
        // The 31 virtual keys and the 94 printable characters from "!" (0x21) to "~" (0x7E): 0x7E
        // - 0x21 + 1 = 94. The Ctrl group below has the same 125.
        EXPECT_EQ(alt.size(), 31u + 94u);
        EXPECT_NE(std::find(alt.begin(), alt.end(), "ALT + \"!\""), alt.end());
        EXPECT_NE(std::find(alt.begin(), alt.end(), "ALT + BACKSPACE"), alt.end());

        Click(dialog, kShiftGroupButtonId);
        ChooseKey(dialog, "SHIFT+INSERT");
        EXPECT_EQ(Field(dialog, kCommandBoxId), NameOf(cmd::kBlockPaste));
        Click(dialog, kCtrlGroupButtonId);
        EXPECT_EQ(Items(dialog, kKeyListId).size(), 125u);
        ChooseKey(dialog, "CTRL+ HOME");
        EXPECT_EQ(Field(dialog, kCommandBoxId), NameOf(cmd::kFileTop));
        const fs::path picture = fs::path(TESSERA_TEST_OUTPUT) / "key_assignment_dialog.png";
        fs::create_directories(picture.parent_path());
        EXPECT_TRUE(testhooks::SaveWindowPicture(dialog, picture.c_str()));
        Click(dialog, DID_CANCEL);
    });
}

TEST_F(KeyAssignment, BindAndUnbindTakeEffectAtOnce)
{
    StartHere();
    RunWith([](HWND dialog) {
        Click(dialog, kAltGroupButtonId);
        Bind(dialog, "ALT + \"A\"", cmd::kRepeatSearch);
        // Looked up while the dialog is still open and nothing has been saved, so the binding must
        // already be in the live map.
        EXPECT_EQ(LookupKey(g_keyMaps.altCharacters, 'A'), cmd::kRepeatSearch);
        // The field holds "Assigned": binding again does nothing.
        ChooseKey(dialog, "ALT + \"B\"");
        WinSetDlgItemText(dialog, kCommandBoxId, "Assigned");
        Click(dialog, kBindButtonId);
        EXPECT_EQ(LookupKey(g_keyMaps.altCharacters, 'B'), 0);
        EXPECT_EQ(Field(dialog, kCommandBoxId), "Assigned");
        // Enter binds as the button does.
        ChooseKey(dialog, "ALT + F4");
        WinSetDlgItemText(dialog, kCommandBoxId, NameOf(cmd::kSave).c_str());
        WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        // One list serves two maps: "ALT + F4" goes to altVirtualKeys, whereas "ALT + \"A\"" above
        // went to altCharacters.
        EXPECT_EQ(LookupKey(g_keyMaps.altVirtualKeys, VK_F4), cmd::kSave);

        Click(dialog, kVirtualGroupButtonId);
        ChooseKey(dialog, "INSERT");
        Click(dialog, kUnbindButtonId);
        EXPECT_EQ(Field(dialog, kCommandBoxId), "Success");
        EXPECT_EQ(LookupKey(g_keyMaps.virtualKeys, VK_INSERT), 0);
        Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(LookupKey(g_keyMaps.altCharacters, 'A'), cmd::kRepeatSearch) << "Cancel keeps what was bound";
}

TEST_F(KeyAssignment, SavedBindingsOfEveryMapComeBackAtTheNextStart)
{
    StartHere();
    RunWith([](HWND dialog) {
        // The bindings below touch all six maps: characters and virtual keys for Alt and Ctrl, but
        // virtual keys alone for Shift and for no modifier.
        Click(dialog, kAltGroupButtonId);
        Bind(dialog, "ALT + \"A\"", cmd::kRepeatSearch);
        Bind(dialog, "ALT + F2", cmd::kSave);
        Click(dialog, kCtrlGroupButtonId);
        Bind(dialog, "CTRL+ \"s\"", cmd::kDiscard);
        Bind(dialog, "CTRL+ \"s\"", cmd::kSave);  // bound twice: the last one stands
        Bind(dialog, "CTRL+ F3", cmd::kGoToLine);
        Click(dialog, kShiftGroupButtonId);
        Bind(dialog, "SHIFT+F4", cmd::kRecordMacro);
        Click(dialog, kVirtualGroupButtonId);
        Bind(dialog, "F5", cmd::kRunMacro);
        ChooseKey(dialog, "DELETE");
        Click(dialog, kUnbindButtonId);
        Click(dialog, kSaveKeysButtonId);
        EXPECT_TRUE(testhooks::MessageBoxCalls().empty()) << "a save that worked shows nothing";
        Click(dialog, DID_CANCEL);
    });
    // Taken before the shutdown, while the maps still hold what was bound in the dialog.
    auto expected = AllMaps();
    std::ifstream in(scratch_ / "KEY.CFG", std::ios::binary);
    const std::vector<unsigned char> stored{std::istreambuf_iterator<char>(in), {}};
    // Must stop the test on a short file, since the next check reads the first eight bytes without
    // asking again.
    ASSERT_GE(stored.size(), 8u);
    // A four-byte count of 1, low byte first, then one record: the key 'A', an unused byte 0 and
    // the command 130 in two bytes, low byte first.
    EXPECT_EQ(std::vector<unsigned char>(stored.begin(), stored.begin() + 8),
              (std::vector<unsigned char>{1, 0, 0, 0, 'A', 0, 130, 0}))
        << "Alt+\"A\" and 130 in the first section";
    CloseAndShutDown();

    ASSERT_TRUE(Start((scratch_ / "tqe").string()));
    // An unbound key is not written: the next start binds it by default.
    for (KeyMapEntry& e : expected[5]) {
        if (e.key == VK_DELETE) {
            e.command = cmd::kDelete;
        }
    }
    EXPECT_EQ(AllMaps(), expected);
    EXPECT_EQ(LookupKey(g_keyMaps.ctrlCharacters, 's'), cmd::kSave);
}

TEST_F(KeyAssignment, AFailedSaveIsToldWithMessageTwentyTwo)
{
    StartHere();
    fs::create_directory(scratch_ / "KEY.CFG");  // a file cannot replace it
    RunWith([](HWND dialog) {
        Click(dialog, kSaveKeysButtonId);
        // An ASSERT, because the text of entry 0 is read next and an empty list has none.
        ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
        char text[256] = {};
        WinLoadMessage(g_editor.windows.hab, NULLHANDLE, 22, sizeof text, text);
        EXPECT_EQ(testhooks::MessageBoxCalls()[0].text, text);
        Click(dialog, DID_CANCEL);
    });
}

TEST_F(KeyAssignment, HelpShowsItsPanelAndTheDialogReopensWhereItStood)
{
    StartHere();
    SWP moved{};
    RunWith([&moved](HWND dialog) {
        WinSendMsg(dialog, WM_HELP, 0, 0);
        EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2450);
        // With SWP_MOVE alone the two zero sizes are ignored. The position is then queried, so the
        // test compares with where the window really went.
        WinSetWindowPos(dialog, NULLHANDLE, 30, 20, 0, 0, SWP_MOVE);
        WinQueryWindowPos(dialog, &moved);
        Click(dialog, DID_CANCEL);
    });
    RunWith([&moved](HWND dialog) {
        SWP at{};
        WinQueryWindowPos(dialog, &at);
        EXPECT_EQ(at.x, moved.x);
        EXPECT_EQ(at.y, moved.y);
        Click(dialog, DID_CANCEL);
    });
}

}  // namespace
