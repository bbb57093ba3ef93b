// Checking lines out into the line buffer and committing them back.
#include "store/line_buffer.h"
#include "store/undo_journal.h"

#include "text_fixture.h"

namespace {

// Takes single lines through checkout, typing and commit, and checks the index entry, the shared
// line buffer and the undo journal afterwards. The order is fixed: MoveTo selects the line,
// CheckOutLine copies it into the buffer, Type replaces the bytes and marks them dirty, and
// CommitLine stores them as an owned entry. A clean buffer commits nothing unless its line was
// newly inserted. Entries are often compared by pointer, which tells an untouched entry from an
// equal copy.
class LineBufferTest : public TextTest {
protected:
    static LineBuffer& Buffer() { return *g_editor.text.buffer; }
    static std::string BufferBytes() { return std::string(Buffer().data, Buffer().length); }
};

TEST_F(LineBufferTest, MovingOverLinesWithoutTypingCommitsNothing)
{
    ASSERT_TRUE(Load("one\r\ntwo\r\n"));
    // Copied before the loop, so the pointers compared at the end are those from the load.
    const LineEntry before[] = {Index().entries[0], Index().entries[1]};
    for (std::int32_t line : {0, 1, 0}) {
        MoveTo(line);
        CheckOutLine(line);
        EXPECT_EQ(BufferBytes(), TextOf(before[line]));
        EXPECT_TRUE(CommitLine());
    }
    EXPECT_EQ(Index().entries[0].text, before[0].text);
    EXPECT_EQ(Index().entries[1].text, before[1].text);
    EXPECT_FALSE(g_editor.text.documentModified);
}

TEST_F(LineBufferTest, ACommitReplacesTheEntryWithAnOwnedCopyOnce)
{
    ASSERT_TRUE(Load("one\r\ntwo\r\n"));
    MoveTo(1);
    CheckOutLine(1);
    Type("changed");
    ASSERT_TRUE(CommitLine());
    const LineEntry entry = Index().entries[1];
    EXPECT_EQ(entry.owned, 1);
    EXPECT_EQ(TextOf(entry), "changed");
    // The buffer is reused for the next line checked out, so an entry pointing into it would
    // change along with it.
    EXPECT_NE(entry.text, Buffer().data);
    EXPECT_EQ(Buffer().dirty, 0u);
    EXPECT_TRUE(g_editor.text.documentModified);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "changed"}));

    // Clean again: the next commit leaves the entry alone.
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(Index().entries[1].text, entry.text);

    // A second change of the same line hands the first copy to the journal.
    Type("again");
    ASSERT_TRUE(CommitLine());
    // The replaced copy passes to the journal by pointer, so the commit must neither free it nor
    // reuse its memory.
    const UndoRecord* record = UndoRecordAt(UndoJournal(), 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->text, entry.text) << "the journal keeps the replaced copy";
    EXPECT_EQ(record->kind, kUndoLineChanged);
}

TEST_F(LineBufferTest, EmptiedAndInsertedLinesBecomeOwnedEmptyOrTypedEntries)
{
    ASSERT_TRUE(Load("one\r\ntwo\r\n"));
    MoveTo(0);
    CheckOutLine(0);
    Type("");
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(Index().entries[0].owned, 1);
    EXPECT_EQ(Index().entries[0].length, 0);
    // An emptied line is marked as owned but has no memory behind it, so code handling owned
    // entries has to accept a null text.
    EXPECT_EQ(Index().entries[0].text, nullptr);

    // An inserted line is committed even when nothing was typed on it.
    ASSERT_EQ(LineIndexInsert(g_editor.text.lines, 1), 1);
    MoveTo(1);
    CheckOutLine(1);
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(Index().inserted, 0u);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", "two"}));

    // The index has three lines, so position 3 places the new one after the last.
    ASSERT_EQ(LineIndexInsert(g_editor.text.lines, 3), 1);
    MoveTo(3);
    CheckOutLine(3);
    Type("added");
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(Index().inserted, 0u);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", "two", "added"}));
}

TEST_F(LineBufferTest, BytesAfterANulInsideALineAreKept)
{
    // The explicit length of 7 is needed because a string built from the literal alone would stop
    // at the NUL.
    const std::string line("AB\0CD\x82\xA0", 7);
    ASSERT_TRUE(Load(line + "\r\nnext\r\n"));
    MoveTo(0);
    CheckOutLine(0);
    EXPECT_EQ(BufferBytes(), line);
    // Set by hand to force a commit of the same bytes, which shows whether the copy goes by length
    // or stops at the NUL.
    Buffer().dirty = 1;  // an edit that changed nothing
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(TextOf(Index().entries[0]), line);
    EXPECT_EQ(Index().entries[0].owned, 1);
}

TEST_F(LineBufferTest, ACommitWithoutPoolRoomChangesNothingAndSaysSo)
{
    ASSERT_TRUE(Load("one\r\ntwo\r\n"));
    ASSERT_EQ(LineIndexInsert(g_editor.text.lines, 1), 1);
    // Cleared after the insert, so that the later check sees only what the failed commit did.
    g_editor.text.documentModified = false;
    MoveTo(1);
    CheckOutLine(1);
    Type(std::string(200, 'x'));
    // Taken after the insert and before the pool is used up, so it shows the entry exactly as the
    // commit finds it.
    const LineEntry before = Index().entries[1];
    ExhaustPool();

    EXPECT_FALSE(CommitLine());
    const LineEntry after = Index().entries[1];
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.length, before.length);
    EXPECT_EQ(Buffer().dirty, 1u) << "the typed text is still there to commit later";
    EXPECT_EQ(Index().inserted, 1u) << "nothing was recorded";
    EXPECT_FALSE(g_editor.text.documentModified);
    EXPECT_EQ(TimesShown(20), 1);
}

TEST_F(LineBufferTest, TextTypedOnTheOpenLineStaysOnTheOpenLine)
{
    ASSERT_TRUE(Load("one\r\n"));
    MoveTo(1);
    CheckOutLine(1);
    Type("tail");
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(Index().count, 1);
    EXPECT_EQ(TextOf(OpenLine()), "tail");
    EXPECT_EQ(OpenLine().owned, 1);
}

TEST_F(LineBufferTest, TheOpenLineCommitFollowsLinesAppendedMeanwhile)
{
    // Checked out while the text is still empty, committed after the lines
    // of a load have arrived.
    MoveTo(0);
    CheckOutLine(0);
    Type("typed");
    // Static because the entries keep pointing into it. The size leaves out the literal's closing
    // NUL, which would otherwise start a line and count as text left out.
    static const char image[] = "a\nb\nc\n";
    StartIndexer(g_editor.text.lines, image, sizeof image - 1, LoadWarnings::Quiet);
    WaitForIndexer();
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(TextOf(OpenLine()), "typed");
}

TEST_F(LineBufferTest, LinesBeyondTheOpenLineCheckOutEmpty)
{
    ASSERT_TRUE(Load("one\r\n"));
    // The open line is 1, so 5 has no entry to copy; the buffer is left empty and clean.
    CheckOutLine(5);
    EXPECT_EQ(Buffer().length, 0);
    EXPECT_EQ(Buffer().dirty, 0u);
}

}  // namespace
