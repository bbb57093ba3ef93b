// A large text is indexed in the background: the status line shows the
// share indexed as it grows, the pointer over the text is the wait pointer
// meanwhile, and both go back once the whole text is in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "running_editor.h"
#include "core/editor_state.h"
#include "core/user_messages.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_input.h"
#include "platform/win.h"
#include "store/indexer.h"

namespace {

const std::string kReading = "\x93\xC7\x8D\x9E\x92\x86";  // 読込中

// The share a status text shows, -1 when it shows none.
int ShareIn(const std::string& text)
{
    const std::size_t at = text.find(kReading);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + kReading.size());
}

class IndexingProgress : public RunningEditor {
protected:
    // Runs the queue until the indexer's end is handled, noting every share
    // the status line shows and the pointer over the text meanwhile.
    void RunUntilIndexed()
    {
        ASSERT_FALSE(g_editor.paths.currentFileName.empty()) << "no file to wait for";
        bool moved = false;
        QMSG qmsg{};
        while (WinGetMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0)) {
            WinDispatchMsg(g_editor.windows.hab, &qmsg);
            if (qmsg.msg == UM_INDEXDONE) {
                break;
            }
            if (qmsg.msg == UM_INDEXPROGRESS && !moved) {
                testhooks::InjectMouse(g_editor.windows.edit, testhooks::MouseAction::Move, 0, 20, 20);
                moved = true;
            }
            if (qmsg.msg == WM_MOUSEMOVE) {
                pointerWhileIndexing_ = testhooks::PointerShape(g_editor.windows.edit);
            }
        }
        Settle();
    }

    LONG pointerWhileIndexing_ = 0;
};

TEST_F(IndexingProgress, TheStatusLineShowsTheShareIndexedAndTheWaitPointerUntilTheEnd)
{
    // About 48 MB of numbered lines, mixed with double-byte text.
    std::string bytes;
    bytes.reserve(std::size_t{50} << 20);
    char line[64];
    for (int n = 0; bytes.size() < (std::size_t{48} << 20); ++n) {
        const int length = std::snprintf(line, sizeof line, "%08d \x93\xFA\x96\x7B\x8C\xEA text\r\n", n);
        bytes.append(line, static_cast<std::size_t>(length));
    }
    const std::string file = WriteFile("large.txt", bytes);
    ASSERT_TRUE(Start({(scratch_ / "tqe").string(), file}));
    testhooks::RecordDrawnTexts(g_editor.windows.frame);
    RunUntilIndexed();

    std::vector<int> shares;
    std::string lastStatus;
    for (const std::string& text : testhooks::DrawnTexts()) {
        if (const int share = ShareIn(text); share >= 0 && (shares.empty() || share != shares.back())) {
            shares.push_back(share);
        }
        if (text.find("Blk") != std::string::npos || text.find("Box") != std::string::npos) {
            lastStatus = text;
        }
    }
    ASSERT_GE(shares.size(), 3u) << "the share moves while the text comes in";
    for (std::size_t k = 1; k < shares.size(); ++k) {
        EXPECT_GT(shares[k], shares[k - 1]) << "shares only grow";
    }
    EXPECT_GE(shares.front(), 0);
    EXPECT_LE(shares.back(), 99);
    EXPECT_EQ(pointerWhileIndexing_, SPTR_WAIT) << "the wait pointer over the text while indexing";

    EXPECT_EQ(ShareIn(lastStatus), -1) << "the version text is back: " << lastStatus;
    EXPECT_NE(lastStatus.find(g_editor.versionText), std::string::npos);
    EXPECT_NE(testhooks::PointerShape(g_editor.windows.edit), SPTR_WAIT);
    testhooks::InjectMouse(g_editor.windows.edit, testhooks::MouseAction::Move, 0, 30, 20);
    Settle();
    EXPECT_EQ(testhooks::PointerShape(g_editor.windows.edit), SPTR_TEXT);
    EXPECT_EQ(g_editor.text.lines->count.load(), static_cast<std::int32_t>(bytes.size() / 22));
}

TEST_F(IndexingProgress, ASmallTextShowsNoShare)
{
    ASSERT_TRUE(Start({(scratch_ / "tqe").string(), WriteFile("small.txt", "abc\r\ndef\r\n")}));
    testhooks::RecordDrawnTexts(g_editor.windows.frame);
    RunUntilIndexed();
    for (const std::string& text : testhooks::DrawnTexts()) {
        EXPECT_EQ(ShareIn(text), -1) << text;
    }
}

}  // namespace
