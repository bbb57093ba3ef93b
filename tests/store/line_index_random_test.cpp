// The line index against a plain std::vector<std::string>: long sequences of
// the changes the editor makes (lines typed or pasted anywhere, deleted one
// by one or in runs, appended and loaded at the end, the array grown, the
// text cleared and reloaded, an undo snapshot taken and switched back to),
// checked line by line after every step.
#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/indexer.h"
#include "store/line_index.h"
#include "text_fixture.h"

namespace {

constexpr std::int32_t kChunk = LineEntries::kChunkEntries;

enum class Change {
    Insert,     // n empty lines at `at`, each then given its text
    Delete,     // n lines at `at`
    Append,     // n lines through LineIndexAppend
    Load,       // n lines through the indexer, after the lines there are
    ClearLoad,  // the text cleared, then n lines loaded
    Grow,       // the array grown by n entries
    Snapshot,   // a copy of the index becomes the text's index
};

// A load of as many lines as the capacity says fit without growing.
constexpr std::int32_t kPromised = -1;

struct Step {
    Change change;
    std::int32_t at = 0;
    std::int32_t n = 1;
};

std::string Describe(const Step& step)
{
    static const char* const names[] = {"insert", "delete", "append", "load", "clear and load", "grow", "snapshot"};
    return std::string(names[static_cast<int>(step.change)]) + " at " + std::to_string(step.at) + " n " +
           std::to_string(step.n);
}

class LineIndexRandomTest : public TextTest {
protected:
    void TearDown() override
    {
        WaitForIndexer();
        TextTest::TearDown();
    }

    // A new text's index, as the editor makes at start-up, with a typed
    // open line.
    void FreshText()
    {
        LineIndexClear(g_editor.text.lines);
        LineIndexDestroy(g_editor.text.lines, 1);
        g_editor.text.lines = LineIndexInit(1000);
        ASSERT_NE(g_editor.text.lines, nullptr);
        g_editor.text.buffer->index = g_editor.text.lines;
        model_.clear();
        TypeOnOpenLine();
    }

    // Applies a step to the index and the model alike.
    void Apply(const Step& step)
    {
        LineIndex* index = g_editor.text.lines;
        switch (step.change) {
        case Change::Insert: {
            // The model takes the lines in one go: the text may be long.
            const auto before = static_cast<std::int32_t>(model_.size());
            std::vector<std::string> added;
            for (std::int32_t k = 0; k < step.n; ++k) {
                const std::int32_t at = step.at + k;
                ASSERT_EQ(LineIndexInsert(index, at), 1) << "line " << at;
                index->entries[at] = NewText();
                added.push_back(texts_.back());
                ASSERT_EQ(index->count, before + k + 1);
            }
            model_.insert(model_.begin() + step.at, added.begin(), added.end());
            break;
        }
        case Change::Delete: {
            const auto before = static_cast<std::int32_t>(model_.size());
            for (std::int32_t k = 0; k < step.n; ++k) {
                ASSERT_EQ(LineIndexDelete(index, step.at), 1) << "line " << step.at;
                ASSERT_EQ(index->count, before - k - 1);
            }
            model_.erase(model_.begin() + step.at, model_.begin() + step.at + step.n);
            break;
        }
        case Change::Append:
            for (std::int32_t k = 0; k < step.n; ++k) {
                ASSERT_EQ(LineIndexAppend(index, NewText()), 1);
                model_.push_back(texts_.back());
                ASSERT_EQ(index->count, static_cast<std::int32_t>(model_.size()));
            }
            break;
        case Change::ClearLoad:
            LineIndexClear(index);
            model_.clear();
            open_.clear();
            ASSERT_EQ(index->count, 0);
            [[fallthrough]];
        case Change::Load:
            Load(step.n == kPromised ? index->capacity - 1 - index->count : step.n);
            break;
        case Change::Grow: {
            const std::int32_t capacity = index->capacity;
            ASSERT_EQ(LineIndexGrow(index, static_cast<std::uint32_t>(step.n)), capacity + step.n);
            break;
        }
        case Change::Snapshot: {
            LineIndex* copy = LineIndexCopy(index);
            ASSERT_NE(copy, nullptr);
            g_editor.text.lines = copy;
            g_editor.text.buffer->index = copy;
            LineIndexDestroy(index, 1);
            break;
        }
        }
    }

    // The indexer appends n lines of a new image before the open line.
    void Load(std::int32_t n)
    {
        std::string image;
        for (std::int32_t k = 0; k < n; ++k) {
            const std::string line = "image " + std::to_string(images_.size()) + " line " + std::to_string(k);
            image += line + "\r\n";
            model_.push_back(line);
        }
        images_.push_back(std::move(image));
        StartIndexer(g_editor.text.lines, images_.back().data(), static_cast<std::uint32_t>(images_.back().size()),
                     LoadWarnings::Quiet);
        WaitForIndexer();
        ASSERT_FALSE(IndexerLeftTextIncomplete());
    }

    // A line text of its own, kept by the test (not owned by the index).
    LineEntry NewText()
    {
        texts_.push_back("typed " + std::to_string(texts_.size()));
        return LineEntry{0, static_cast<std::uint16_t>(texts_.back().size()), texts_.back().data()};
    }

    // Gives the open line a text, so that it can be seen to move along.
    void TypeOnOpenLine()
    {
        LineIndex* index = g_editor.text.lines;
        texts_.push_back("open " + std::to_string(texts_.size()));
        index->entries[index->count] = LineEntry{0, static_cast<std::uint16_t>(texts_.back().size()),
                                                 texts_.back().data()};
        open_ = texts_.back();
    }

    static std::string_view View(const LineEntry& entry)
    {
        return entry.text == nullptr ? std::string_view() : std::string_view(entry.text, entry.length);
    }

    // Every line and the open line read in place and with a walk, and the
    // runs of slots cover the entries exactly as they lie, ending within the
    // slots there are.
    testing::AssertionResult Matches() const
    {
        const LineIndex& index = *g_editor.text.lines;
        const LineEntries& entries = index.entries;
        const auto count = static_cast<std::int32_t>(model_.size());
        if (index.count != count || entries.size() != count + 1) {
            return testing::AssertionFailure() << "count " << index.count << " size " << entries.size()
                                               << ", expected " << count;
        }
        if (entries.slots() <= count) {
            return testing::AssertionFailure() << "no slot for the open line: " << entries.slots();
        }
        for (std::int32_t i = 0; i < count; ++i) {
            if (View(entries[i]) != model_[i]) {
                return testing::AssertionFailure() << "line " << i << " reads '" << View(entries[i])
                                                   << "', expected '" << model_[i] << "'";
            }
        }
        if (View(entries[count]) != open_) {
            return testing::AssertionFailure() << "the open line reads '" << View(entries[count]) << "'";
        }
        std::int32_t i = 0;
        LineEntryWalk walk(entries, 0);
        while (i <= count) {
            const std::int32_t run = entries.RunFrom(i);
            if (run < 1 || i + run > entries.slots()) {
                return testing::AssertionFailure() << "a run of " << run << " from " << i << " in "
                                                   << entries.slots() << " slots";
            }
            for (std::int32_t j = i; j < i + run && j <= count; ++j, ++walk) {
                if (&entries[j] != &entries[i] + (j - i)) {
                    return testing::AssertionFailure() << "slot " << j << " is not in the run from " << i;
                }
                if (walk.index() != j || &*walk != &entries[j]) {
                    return testing::AssertionFailure() << "the walk reads slot " << walk.index() << " for " << j;
                }
            }
            i += run;
        }
        return testing::AssertionSuccess();
    }

    // Runs the steps, checking the index after each.
    void Run(const std::vector<Step>& steps)
    {
        for (std::size_t k = 0; k < steps.size(); ++k) {
            ASSERT_NO_FATAL_FAILURE(Apply(steps[k])) << "step " << k << ": " << Describe(steps[k]);
            ASSERT_TRUE(Matches()) << "after step " << k << ": " << Describe(steps[k]);
        }
    }

    std::vector<std::string> model_;
    std::string open_;
    std::deque<std::string> texts_;
    std::deque<std::string> images_;
};

// The edits that brought the chunks' edges into play: a chunk emptied by
// deletions, room left inside partly filled chunks, and lines then arriving
// at the end (typed, appended, loaded, after a clear or in a snapshot), and
// changes at the edges of the full chunks before and after the partly
// filled ones.
TEST_F(LineIndexRandomTest, EditsAtTheChunksEdgesKeepEveryLineInPlace)
{
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a chunk emptied, then lines typed at the end",
         {{Change::Load, 0, 3 * kChunk}, {Change::Insert, 512}, {Change::Delete, 0, 513},
          {Change::Insert, 3 * kChunk - 513, 1500}}},
        {"a chunk emptied, then lines appended",
         {{Change::Load, 0, 3 * kChunk}, {Change::Insert, 512}, {Change::Delete, 0, 513},
          {Change::Append, 0, 1500}}},
        {"lines deleted while a file loads, then the rest arrives",
         {{Change::Load, 0, 4000}, {Change::Delete, 100, 2100}, {Change::Load, 0, 3000}}},
        {"room left inside chunks, then as many lines arrive as the capacity promises",
         {{Change::Load, 0, 6 * kChunk}, {Change::Delete, 10, 1}, {Change::Delete, kChunk + 10, 900},
          {Change::Delete, 3 * kChunk + 10, 1}, {Change::Load, 0, kPromised}}},
        {"chunks emptied, the text cleared and a longer file loaded",
         {{Change::Load, 0, 5000}, {Change::Delete, 0, 3000}, {Change::ClearLoad, 0, 5000}}},
        {"a snapshot of a shrunken text, then lines loaded into it",
         {{Change::Load, 0, 5000}, {Change::Delete, 0, 3000}, {Change::Snapshot}, {Change::Load, 0, 4000}}},
        {"a snapshot of a shrunken text, then lines typed at its end",
         {{Change::Load, 0, 5000}, {Change::Delete, 1000, 3000}, {Change::Snapshot},
          {Change::Insert, 2000, 2500}}},
        {"inserts and deletes at the last and first line of full chunks",
         {{Change::Load, 0, 5 * kChunk}, {Change::Insert, kChunk - 1}, {Change::Insert, 2 * kChunk},
          {Change::Delete, 2 * kChunk + 1}, {Change::Delete, kChunk - 1}, {Change::Insert, 3 * kChunk},
          {Change::Delete, 4 * kChunk, kChunk}, {Change::Insert, 4 * kChunk - 1, 3},
          {Change::Delete, 0, kChunk}, {Change::Append, 0, 2 * kChunk}, {Change::Insert, 0, 2 * kChunk}}},
        {"a paste at the end of the last full chunk before the tail",
         {{Change::Load, 0, 4 * kChunk + 5}, {Change::Insert, 2 * kChunk, 1}, {Change::Insert, 3 * kChunk + 1, 700},
          {Change::Delete, 3 * kChunk, 701}, {Change::Delete, 2 * kChunk, 1}, {Change::Append, 0, 3000}}},
        {"growth with room left in the middle",
         {{Change::Load, 0, 3 * kChunk}, {Change::Delete, kChunk, 600}, {Change::Grow, 0, 1},
          {Change::Grow, 0, 2 * kChunk + 3}, {Change::Append, 0, 4 * kChunk}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(FreshText());
        ASSERT_NO_FATAL_FAILURE(Run(c.steps));
    }
}

// Where random changes go: anywhere, or at or next to a chunk's edge as
// counted from the first line, at the first line or at the end.
std::int32_t Place(std::mt19937& random, std::int32_t count)
{
    const auto pick = [&](std::int32_t n) { return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n)); };
    switch (pick(4)) {
    case 0: {
        const std::int32_t edge = pick(count / kChunk + 1) * kChunk + pick(3) - 1;
        return std::clamp(edge, 0, count);
    }
    case 1:
        return pick(2) == 0 ? 0 : count;
    default:
        return pick(count + 1);
    }
}

TEST_F(LineIndexRandomTest, RandomEditsMatchAPlainArray)
{
    std::mt19937 random(20261220);
    const auto pick = [&](std::int32_t n) { return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n)); };
    constexpr std::int32_t kMostLines = 9 * kChunk;
    TypeOnOpenLine();
    for (int k = 0; k < 3000; ++k) {
        const auto count = static_cast<std::int32_t>(model_.size());
        // Long texts mostly shrink, short ones mostly grow.
        const bool grow = pick(kMostLines) >= count;
        Step step{Change::Insert};
        const int what = pick(100);
        if (what < 1) {
            step = {Change::ClearLoad, 0, 1 + pick(4 * kChunk)};
        } else if (what < 3) {
            step = {Change::Snapshot};
        } else if (what < 4) {
            step = {Change::Grow, 0, 1 + pick(600)};
        } else if (grow && what < 12) {
            step = {Change::Load, 0, 1 + pick(3 * kChunk)};
        } else if (grow && what < 20) {
            step = {Change::Append, 0, 1 + pick(kChunk)};
        } else if (grow && what < 60) {
            step = {Change::Insert, Place(random, count), what < 30 ? 1 + pick(kChunk + 200) : 1};
        } else if (count > 0) {
            // Single lines, runs up to a chunk and more, and now and then a
            // block of up to half the text.
            const std::int32_t at = std::min(Place(random, count), count - 1);
            const std::int32_t most = what < 65 ? std::max(count / 2, 1) : what < 80 ? kChunk + 200 : 1;
            step = {Change::Delete, at, 1 + pick(std::min(count - at, most))};
        } else {
            step = {Change::Append, 0, 1 + pick(kChunk)};
        }
        ASSERT_NO_FATAL_FAILURE(Apply(step)) << "step " << k << ": " << Describe(step);
        ASSERT_TRUE(Matches()) << "after step " << k << ": " << Describe(step);
        if (step.change == Change::ClearLoad) {
            TypeOnOpenLine();
        }
    }
}

}  // namespace
