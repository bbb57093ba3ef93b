// The undo journal's bookkeeping: group numbers, the 2000-record bound with
// its one warning for a cut group, suspended recording, and which old texts
// go back to the pool when records are dropped.
#include <cstring>
#include <string>

#include "store/line_texts.h"
#include "store/ptr_list.h"
#include "store/undo_journal.h"
#include "text_fixture.h"

namespace {

constexpr ULONG kGroupCutMessage = 36;

class UndoJournalTest : public TextTest {
protected:
    void TearDown() override
    {
        DropUndoJournal();
        SuspendUndoRecording(false);
        TextTest::TearDown();
    }

    // An owned pool copy of `bytes`, as a committed line holds it.
    static LineEntry OwnedEntry(const std::string& bytes)
    {
        char* text = static_cast<char*>(PoolAlloc(static_cast<std::uint32_t>(bytes.size())));
        std::memcpy(text, bytes.data(), bytes.size());
        return LineEntry{1, static_cast<std::uint16_t>(bytes.size()), text};
    }

    static UndoRecord& At(std::int32_t n) { return *UndoRecordAt(UndoJournal(), n); }
    static bool Released(const char* text) { return PoolFree(const_cast<char*>(text)) != 0; }
    static std::int32_t Count() { return UndoJournal() == nullptr ? 0 : UndoJournal()->count; }
};

TEST_F(UndoJournalTest, RecordsKeepTheEntryAsItWasNewestFirst)
{
    const LineEntry old = OwnedEntry("old text");
    ASSERT_EQ(RecordUndo(kUndoLineChanged, 7, old), UndoTake::Taken);
    ASSERT_EQ(RecordUndo(kUndoLineDeleted, 3, LineEntry{0, 4, "file"}), UndoTake::Taken);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(At(0).kind, kUndoLineDeleted);
    EXPECT_EQ(At(0).line, 3);
    EXPECT_EQ(At(0).owned, 0);
    EXPECT_EQ(At(1).kind, kUndoLineChanged);
    EXPECT_EQ(At(1).line, 7);
    EXPECT_EQ(At(1).owned, 1);
    EXPECT_EQ(At(1).length, 8u);
    EXPECT_EQ(At(1).text, old.text);
    EXPECT_EQ(UndoRecordAt(UndoJournal(), 2), nullptr);
    EXPECT_EQ(UndoRecordAt(UndoJournal(), -1), nullptr);
}

TEST_F(UndoJournalTest, GroupsShareANumberAndNothingJoinsAGroupAfterItEnds)
{
    RecordUndo(kUndoLineChanged, 0, LineEntry{});
    RecordUndo(kUndoLineChanged, 1, LineEntry{});
    BeginUndoGroup();
    RecordUndo(kUndoLineChanged, 2, LineEntry{});
    RecordUndo(kUndoLineDeleted, 3, LineEntry{});
    EndUndoGroup();
    RecordUndo(kUndoLineChanged, 4, LineEntry{});
    // Newest first: 4 | 3 2 (one group) | 1 | 0.
    EXPECT_EQ(At(4).group + 1, At(3).group) << "ungrouped records count up";
    EXPECT_EQ(At(2).group, At(1).group);
    EXPECT_GT(At(2).group, At(3).group);
    EXPECT_GT(At(0).group, At(1).group) << "the record after a group is a step of its own";
}

TEST_F(UndoJournalTest, NothingIsRecordedWhileSuspendedAndTheCallerKeepsTheText)
{
    SuspendUndoRecording(true);
    EXPECT_EQ(RecordUndo(kUndoLineChanged, 0, LineEntry{}), UndoTake::NoJournal);
    EXPECT_EQ(Count(), 0);
    SuspendUndoRecording(false);
    EXPECT_EQ(RecordUndo(kUndoLineChanged, 0, LineEntry{}), UndoTake::Taken);
    EXPECT_EQ(Count(), 1);
}

TEST_F(UndoJournalTest, TheRecordPastTheBoundDropsTheOldestAndReleasesItsText)
{
    const LineEntry oldest = OwnedEntry("oldest");
    const LineEntry second = OwnedEntry("second");
    RecordUndo(kUndoLineChanged, 0, oldest);
    RecordUndo(kUndoLineChanged, 1, second);
    for (std::int32_t i = 2; i < kUndoJournalLimit; ++i) {
        ASSERT_EQ(RecordUndo(kUndoLineChanged, i, LineEntry{}), UndoTake::Taken);
    }
    ASSERT_EQ(Count(), kUndoJournalLimit);
    EXPECT_FALSE(Released(oldest.text)) << "still in the journal";

    ASSERT_EQ(RecordUndo(kUndoLineChanged, 5000, LineEntry{}), UndoTake::Taken);
    EXPECT_EQ(Count(), kUndoJournalLimit);
    EXPECT_EQ(At(0).line, 5000);
    EXPECT_EQ(At(kUndoJournalLimit - 1).line, 1) << "the oldest went";
    EXPECT_TRUE(Released(oldest.text));
    EXPECT_EQ(TimesShown(kGroupCutMessage), 0) << "a record of its own is no cut group";
}

TEST_F(UndoJournalTest, AGroupCutByTheBoundIsToldOnce)
{
    BeginUndoGroup();
    for (int i = 0; i < 3; ++i) {
        RecordUndo(kUndoLineChanged, i, LineEntry{});
    }
    EndUndoGroup();
    for (std::int32_t i = 3; i < kUndoJournalLimit; ++i) {
        RecordUndo(kUndoLineChanged, i, LineEntry{});
    }
    RecordUndo(kUndoLineChanged, 0, LineEntry{});
    EXPECT_EQ(TimesShown(kGroupCutMessage), 1);
    RecordUndo(kUndoLineChanged, 0, LineEntry{});
    EXPECT_EQ(TimesShown(kGroupCutMessage), 1) << "the same group again";
    RecordUndo(kUndoLineChanged, 0, LineEntry{});
    EXPECT_EQ(TimesShown(kGroupCutMessage), 1) << "the group's last record leaves whole";
}

// A paste into a full journal of small groups cuts one after another; typing
// on cuts more.  The user hears of it once, until the journal starts again.
TEST_F(UndoJournalTest, ManyGroupsCutAreToldOnceUntilTheJournalStartsAgain)
{
    const auto recordGroups = [](std::int32_t groups, std::int32_t size) {
        for (std::int32_t g = 0; g < groups; ++g) {
            BeginUndoGroup();
            for (std::int32_t i = 0; i < size; ++i) {
                RecordUndo(kUndoLineChanged, g, LineEntry{});
            }
            EndUndoGroup();
        }
    };
    recordGroups(kUndoJournalLimit / 2, 2);
    recordGroups(1, 301);  // cuts 150 groups and leaves the 151st in part
    EXPECT_EQ(TimesShown(kGroupCutMessage), 1);
    recordGroups(20, 1);
    EXPECT_EQ(TimesShown(kGroupCutMessage), 1) << "typing on";

    DropUndoJournal();
    recordGroups(kUndoJournalLimit / 2, 2);
    recordGroups(1, 1);
    EXPECT_EQ(TimesShown(kGroupCutMessage), 2) << "a new journal tells again";
}

TEST_F(UndoJournalTest, DroppedRecordsReleaseTheirOwnedTexts)
{
    const LineEntry superseded = OwnedEntry("superseded");
    RecordUndo(kUndoLineChanged, 1, superseded);
    RecordUndo(kUndoLineDeleted, 2, LineEntry{0, 4, "file"});  // not the pool's

    DropUndoJournal();
    EXPECT_EQ(UndoJournal(), nullptr);
    EXPECT_TRUE(Released(superseded.text));
}

// While an undo snapshot shares the lines' texts, a released text may still
// be one of its lines: it is held until the snapshot says what is in use.
TEST_F(UndoJournalTest, HeldTextsGoBackOnlyWhenNothingPointsAtThem)
{
    const LineEntry stillShown = OwnedEntry("still shown");
    const LineEntry superseded = OwnedEntry("superseded");
    RecordUndo(kUndoLineChanged, 0, stillShown);
    RecordUndo(kUndoLineChanged, 1, superseded);

    HoldTextReleases();
    DropUndoJournal();
    ReleaseOwnedText(superseded.text, true);  // the same text twice goes back once
    EXPECT_TRUE(TextReleasesHeld());
    ReleaseHeldTexts({stillShown.text});
    EXPECT_FALSE(TextReleasesHeld());
    EXPECT_TRUE(Released(superseded.text));
    EXPECT_FALSE(Released(stillShown.text)) << "in use: it stayed";
}

}  // namespace
