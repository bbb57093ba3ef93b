// Dropped files: the window hears DM_DRAGOVER and DM_DROP through its queue,
// with drag information that lasts until it is freed; names arrive as a
// directory with its trailing "/" and a file name, in CP932; the drop is
// always taken as a copy; what is not a local file with a CP932 name is
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "input_frame_fixture.h"
#include "platform/drag_drop.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_input.h"

namespace {

// ファイル.c in CP932.
const std::string kFileNameCp932 = "\x83\x74\x83\x40\x83\x43\x83\x8B.c";

// The names are copied as strings because the handler frees the drop's information, and the string
// handles with it, before the test looks at them.
struct ItemSeen {
    std::string container;
    std::string source;
    std::string target;
    BOOL isObject;
};

// What one DM_DRAGOVER or DM_DROP brought. `info` is kept for identity and for the Drg calls that
// check it; after the handler has freed a drop's information it must not be dereferenced. If
// access was refused, the fields after `accessible` keep their empty defaults.
struct DropSeen {
    ULONG msg;
    PDRAGINFO info;
    BOOL accessible;
    HWND source;
    POINTL at;
    std::vector<ItemSeen> items;
};

// Builds the string from the length the call answers, which leaves out the terminator. A name of
// more than 255 bytes would be cut by the buffer.
std::string Name(HSTR hstr)
{
    char buffer[256] = {};
    const ULONG length = DrgQueryStrName(hstr, sizeof buffer, buffer);
    return std::string(buffer, length);
}

class DragDropTest : public InputFrameTest {
protected:
    // The base class goes first, since client_ is needed here. A test may replace the handler
    // afterwards, as the last one does.
    void SetUp() override
    {
        InputFrameTest::SetUp();
        seen_.clear();
        // Reads what a drop handler reads, freeing the drop's information
        // as the handler does and leaving the drag-over one to the test.
        handler_ = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg != DM_DRAGOVER && msg != DM_DROP) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
            // Access is asked for before any field is read; the fields are filled in below only if
            // it was granted.
            DropSeen drop{msg, info, DrgAccessDraginfo(info), NULLHANDLE, {}, {}};
            if (drop.accessible) {
                drop.source = info->hwndSource;
                drop.at = POINTL{info->xDrop, info->yDrop};
                for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
                    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
                    drop.items.push_back({Name(item->hstrContainerName), Name(item->hstrSourceName),
                                          Name(item->hstrTargetName),
                                          DrgVerifyRMF(item, "DRM_OBJECT", "DRF_OBJECT")});
                }
            }
            // Must come before the free below, as everything the test compares is read from `info`
            // up to this point.
            seen_.push_back(drop);
            if (msg == DM_DROP) {
                DrgFreeDraginfo(info);
                return 0;
            }
            // Answers with a move on purpose: the first test then checks that the source is still
            // told of a copy.
            return MPFROM2SHORT(DOR_DROP, DO_MOVE);
        };
        ASSERT_TRUE(WinAcceptDrops(client_, TRUE));
    }

    // Static because the handler above captures nothing and could not reach a member of the
    // fixture object.
    static inline std::vector<DropSeen> seen_;
};

TEST_F(DragDropTest, DroppedFileArrivesAsDirectoryAndNameInCp932AndIsCopied)
{
    // The outcome is what the drag's source is told; the window's handler sees the drop when
    // DispatchPending runs.
    const auto outcome = testhooks::InjectDrop(client_, {"/tmp/x/ファイル.c"}, 30, 40);
    DispatchPending();
    EXPECT_TRUE(outcome.entered);
    EXPECT_TRUE(outcome.dropped);
    EXPECT_TRUE(outcome.asCopy) << "a move would let the source delete its file";

    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].msg, DM_DRAGOVER);
    EXPECT_EQ(seen_[1].msg, DM_DROP);
    for (const DropSeen& drop : seen_) {
        ASSERT_TRUE(drop.accessible);
        EXPECT_EQ(drop.source, NULLHANDLE) << "the drag came from outside the program";
        ASSERT_EQ(drop.items.size(), 1u);
        EXPECT_EQ(drop.items[0].container, "/tmp/x/");
        EXPECT_EQ(drop.items[0].source, kFileNameCp932);
        EXPECT_EQ(drop.items[0].target, kFileNameCp932);
        EXPECT_FALSE(drop.items[0].isObject) << "a plain file is no object";
    }
    // The drop is injected at a point relative to the window but reported relative to the desktop,
    // so the window's origin is added: x is origin.x + 30.
    const POINTL origin = DesktopOrigin(client_);
    EXPECT_EQ(seen_[1].at.x, origin.x + 30);
    EXPECT_EQ(seen_[1].at.y, origin.y + 40);

    EXPECT_FALSE(DrgAccessDraginfo(seen_[1].info)) << "the drop's information was freed";
    EXPECT_NE(seen_[0].info, seen_[1].info);
    EXPECT_TRUE(DrgAccessDraginfo(seen_[0].info)) << "the drag-over information lives until freed";
    // The first free succeeds and the second answers FALSE; asking freed information for an item
    // gives a null pointer.
    EXPECT_TRUE(DrgFreeDraginfo(seen_[0].info));
    EXPECT_FALSE(DrgFreeDraginfo(seen_[0].info));
    EXPECT_EQ(DrgQueryDragitemPtr(seen_[0].info, 0), nullptr);
}

TEST_F(DragDropTest, SeveralFilesAndDirectoriesAreItemsInOrder)
{
    const std::filesystem::path directory =
        std::filesystem::path(testing::TempDir()) / "tessera-drop-dir";
    std::filesystem::create_directories(directory);
    // The expected container is the parent with its slash: a directory dropped as
    // "/tmp/tessera-drop-dir/" splits into "/tmp/" and "tessera-drop-dir".
    const std::string parent = directory.parent_path().string() + "/";
    testhooks::InjectDrop(client_, {"/tmp/a.txt", directory.string() + "/"}, 5, 5);
    DispatchPending();
    ASSERT_EQ(seen_.size(), 2u);
    const auto& items = seen_[1].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].container, "/tmp/");
    EXPECT_EQ(items[0].target, "a.txt");
    EXPECT_EQ(items[1].container, parent);
    EXPECT_EQ(items[1].target, "tessera-drop-dir") << "a directory is named without its slash";
    EXPECT_TRUE(items[1].isObject);
    std::filesystem::remove(directory);
}

// Refusal happens at two stages. A web address is turned away as the drag enters, without an
// alarm, even beside a local file; a name without CP932 form lets the drag enter and fails at the
// drop with one alarm.
TEST_F(DragDropTest, WhatIsNoLocalFileWithACp932NameIsRefused)
{
    struct Case {
        const char* name;
        std::vector<std::string> items;
        bool entered;
        int alarms;
    };
    const Case cases[] = {
        {"a web address", {"http://example.com/a.c"}, false, 0},
        {"a local file beside a web address", {"/tmp/a.c", "http://example.com/b.c"}, false, 0},
        {"a name without CP932 form", {"/tmp/x/\xF0\x9F\x98\x80.c"}, true, 1},
        {"a directory without CP932 form", {"/tmp/\xC2\xA5/a.c"}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen_.clear();
        // The count runs on across rows, so each row is judged by the difference.
        const int alarmsBefore = testhooks::AlarmCount(WA_ERROR);
        const auto outcome = testhooks::InjectDrop(client_, c.items, 10, 10);
        DispatchPending();
        EXPECT_EQ(outcome.entered, c.entered);
        EXPECT_FALSE(outcome.dropped);
        EXPECT_TRUE(seen_.empty()) << "the window hears nothing of a refused drag";
        EXPECT_EQ(testhooks::AlarmCount(WA_ERROR) - alarmsBefore, c.alarms);
    }
}

// SetUp has already made the window accept drops, so this also shows that acceptance can be
// withdrawn.
TEST_F(DragDropTest, WindowThatTakesNoDropsRefusesThem)
{
    ASSERT_TRUE(WinAcceptDrops(client_, FALSE));
    const auto outcome = testhooks::InjectDrop(client_, {"/tmp/a.c"}, 10, 10);
    DispatchPending();
    EXPECT_FALSE(outcome.entered);
    EXPECT_TRUE(seen_.empty());
}

TEST_F(DragDropTest, NameIsCutAtACharacterBoundary)
{
    testhooks::InjectDrop(client_, {"/tmp/x/ファイル.c"}, 10, 10);
    // The '?' filling reveals which bytes the call wrote.
    char buffer[4] = {'?', '?', '?', '?'};
    ULONG length = 99;
    // Set after the drop is injected but before it is dispatched, so this handler receives it. It
    // refers to locals of this test and is called while they are alive.
    handler_ = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == DM_DROP) {
            auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
            length = DrgQueryStrName(DrgQueryDragitemPtr(info, 0)->hstrTargetName, sizeof buffer, buffer);
            DrgFreeDraginfo(info);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    DispatchPending();
    EXPECT_EQ(length, 2u) << "room for three bytes holds one double-byte character";
    // Two bytes of text, the terminator, then an untouched '?'. The explicit length 4 is needed
    // because the expected value contains a NUL.
    EXPECT_EQ(std::string(buffer, 4), std::string("\x83\x74\0?", 4));
}

}  // namespace
