// Closing the main window with unsaved edits: the user is asked, Cancel keeps
// the editor running, No ends it, Yes ends it only when the save wrote the
// file.  The same question answers UM_QUERYSAVE's callers whether to go on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "running_editor.h"
#include "platform/controls.h"
#include "platform/testing/test_hooks_input.h"
#include "core/user_messages.h"
#include "store/indexer.h"
#include "store/line_buffer.h"

namespace {

class CloseQuestion : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        file_ = (scratch_ / "a.txt").string();
        ASSERT_TRUE(StartOnFile("a.txt", "A\r\n\x1A"));
    }

    // Delivers the close request; true when it ended the loop.
    bool CloseEndsTheLoop()
    {
        WinPostMsg(g_editor.windows.frame, WM_CLOSE, 0, 0);
        QMSG qmsg{};
        while (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            if (qmsg.msg == WM_QUIT) {
                return true;
            }
            WinDispatchMsg(g_editor.windows.hab, &qmsg);
        }
        return false;
    }

    ULONG AskedStyle() const
    {
        const auto& calls = testhooks::MessageBoxCalls();
        return calls.empty() ? 0 : calls.back().style;
    }

    std::string Saved() const
    {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string file_;
};

TEST_F(CloseQuestion, AnUnchangedTextClosesWithoutAsking)
{
    EXPECT_TRUE(CloseEndsTheLoop());
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
}

TEST_F(CloseQuestion, CancelKeepsTheEditorRunning)
{
    g_editor.text.documentModified = true;
    testhooks::QueueMessageBoxAnswer(MBID_CANCEL);
    EXPECT_FALSE(CloseEndsTheLoop());
    EXPECT_EQ(AskedStyle() & 0x000F, MB_YESNOCANCEL);
    EXPECT_TRUE(WinIsWindow(g_editor.windows.hab, g_editor.windows.frame));
    EXPECT_TRUE(g_editor.text.documentModified);
}

TEST_F(CloseQuestion, NoEndsWithoutSaving)
{
    g_editor.text.documentModified = true;
    testhooks::QueueMessageBoxAnswer(MBID_NO);
    EXPECT_TRUE(CloseEndsTheLoop());
    EXPECT_EQ(Saved(), "A\r\n\x1A");
}

TEST_F(CloseQuestion, YesSavesTypedTextAndEnds)
{
    // Text typed on the line and not committed yet counts as a change.
    g_editor.text.buffer->data[1] = 'B';
    g_editor.text.buffer->length = 2;
    g_editor.text.buffer->dirty = 1;
    testhooks::QueueMessageBoxAnswer(MBID_YES);
    EXPECT_TRUE(CloseEndsTheLoop());
    EXPECT_EQ(Saved(), "AB\r\n\x1A");
}

TEST_F(CloseQuestion, YesWhoseSaveFailsStaysOpenAndSoDoesAQuerySave)
{
    g_editor.text.documentModified = true;
    g_editor.paths.currentFileName.clear();  // untitled: Save As, cancelled
    testhooks::ScriptFileDialogs(true);
    testhooks::QueueFileDialogAnswer(testhooks::FileDialogAnswer{DID_CANCEL, ""});
    testhooks::QueueMessageBoxAnswer(MBID_YES);
    EXPECT_FALSE(CloseEndsTheLoop());
    EXPECT_TRUE(WinIsWindow(g_editor.windows.hab, g_editor.windows.frame));

    testhooks::QueueFileDialogAnswer(testhooks::FileDialogAnswer{DID_CANCEL, ""});
    testhooks::QueueMessageBoxAnswer(MBID_YES);
    EXPECT_EQ(WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0), 0u) << "the caller must not go on";
    testhooks::QueueMessageBoxAnswer(MBID_NO);
    EXPECT_EQ(WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0), 1u);
}

// Esc on the question backs out wherever it is asked: the text stays as it
// is and what was about to replace it does not happen.
TEST_F(CloseQuestion, EscOnTheQuestionKeepsTheText)
{
    const std::string dropped = WriteFile("dropped.txt", "dropped\r\n");
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "a dropped file" : "File New");
        g_editor.text.buffer->data[0] = 'E';
        g_editor.text.buffer->dirty = 1;
        testhooks::QueueMessageBoxAnswer(testhooks::kAnswerWithEsc);
        if (drop) {
            ASSERT_TRUE(testhooks::InjectDrop(g_editor.windows.edit, {dropped}, 10, 10).dropped);
        } else {
            WinPostMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(2402),
                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
        }
        Settle();
        WaitForIndexer();
        Settle();
        EXPECT_NE(AskedStyle() & 0x000F, MB_YESNO) << "the question offers a way back";
        EXPECT_EQ(g_editor.paths.currentFileName, file_);
        ASSERT_EQ(g_editor.text.lines->count.load(), 1);
        EXPECT_EQ(EntryText(0), "E");
        EXPECT_TRUE(g_editor.text.documentModified);
        EXPECT_EQ(Saved(), "A\r\n\x1A");
    }
}

}  // namespace
