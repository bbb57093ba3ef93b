// Cutting an image into lines, and the indexer that appends them while the
// window thread reads the index and grows it on request.
#include "store/indexer.h"

#include <random>
#include <string_view>

#include "store/image_parts.h"
#include "store/line_scanner.h"
#include "store/text_store_lock.h"
#include "text_fixture.h"

namespace {

// Checks the cutting of an image into lines at three levels: NextLine on a whole image, the same
// scanner on parts from SplitAtLineEnds, and the indexer that fills the editor's index. Expected
// lines come from tables, from a plain byte-by-byte model or from one scan of the whole image.
// Random images use fixed seeds, so a failure can be repeated. Index entries point into the image,
// which therefore has to stay alive and unmoved while they are in use.
struct Scanned {
    std::vector<std::string> lines;
    std::uint32_t leftOut = 0;
};

// Lines of a scanner; true when the text ended early in it.
bool TakeLines(LineScanner scanner, const char* imageEnd, Scanned* result)
{
    ScannedLine line;
    while (NextLine(scanner, &line)) {
        // Built from start and length, so NULs inside a line are kept.
        result->lines.emplace_back(line.start, line.length);
    }
    const char* lost = FirstByteLeftOut(scanner);
    // Counted to the end of the whole image, not of the part being scanned, so that a part which
    // ends early reports the same number as a single scan would.
    result->leftOut = lost == nullptr ? 0 : static_cast<std::uint32_t>(imageEnd - lost);
    return lost != nullptr;
}

Scanned Scan(std::string_view bytes)
{
    Scanned result;
    TakeLines(LineScanner{bytes.data(), bytes.data() + bytes.size()}, bytes.data() + bytes.size(),
              &result);
    return result;
}

using namespace std::string_literals;

TEST(NextLine, LineEndsAndEarlyEnds)
{
    // A terminating 0x1A is not counted as left out, but a NUL is. In "AB\x1A" "CD\r\nEF" the six
    // bytes after 0x1A are lost; in "A\n\0B\nC" the four lost bytes include the NUL. CR LF and LF
    // CR are one line end each, while "\r\r\n" is a CR followed by a CR LF, which gives an empty
    // line between.
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
        std::uint32_t leftOut;
    } cases[] = {
        {"A\r\nB\r\n\x1A", {"A", "B"}, 0},
        {"A\n\nB", {"A", "", "B"}, 0},
        {"A\n\rB", {"A", "B"}, 0},
        {"A\r\r\nB", {"A", "", "B"}, 0},
        {"\n\r\n", {"", ""}, 0},
        {"ABC", {"ABC"}, 0},
        {"A\r", {"A"}, 0},
        {"A\n\n", {"A", ""}, 0},
        {"AB\x1A" "CD\r\nEF", {"AB"}, 6},
        {"A\r\n\x1A\x1A", {"A"}, 1},
        {"A\n\0B\nC"s, {"A"}, 4},
        {"A\0B\r\nC"s, {"A\0B"s, "C"}, 0},
        // The first line is taken whatever it starts with.
        {"\0A\nB"s, {"\0A"s, "B"}, 0},
        {"\x1A" "A", {""}, 1},
        // Past the 32-byte steps of the vector search.
        {std::string(40, 'x') + "\r\n" + std::string(70, 'y') + "\x1A",
         {std::string(40, 'x'), std::string(70, 'y')},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Scanned scanned = Scan(c.bytes);
        EXPECT_EQ(scanned.lines, c.lines);
        EXPECT_EQ(scanned.leftOut, c.leftOut);
    }
}

// A plain byte-by-byte reading of the line rules, to hold the vector search
// against on random images.
Scanned ScanByteByByte(std::string_view bytes)
{
    Scanned result;
    std::size_t p = 0;
    bool first = true;
    while (true) {
        // Skipped for the first line, so an empty image still yields one empty line. For later
        // lines the end of the bytes stops the loop, which is why "A\r" has no empty second line.
        if (!first && (p >= bytes.size() || bytes[p] == '\x1A' || bytes[p] == '\0')) {
            break;
        }
        first = false;
        std::size_t q = p;
        // NUL is absent from this test because it ends the text only at the start of a line.
        while (q < bytes.size() && bytes[q] != '\r' && bytes[q] != '\n' && bytes[q] != '\x1A') {
            ++q;
        }
        result.lines.emplace_back(bytes.substr(p, q - p));
        if (q < bytes.size() && (bytes[q] == '\r' || bytes[q] == '\n')) {
            // Only the opposite byte completes a pair; the same byte twice makes two line ends.
            const char other = bytes[q] == '\r' ? '\n' : '\r';
            ++q;
            if (q < bytes.size() && bytes[q] == other) {
                ++q;
            }
        }
        p = q;
    }
    if (p < bytes.size()) {
        // The comparison subtracts 1 for 0x1A and 0 for NUL. For "\x1A" "A" the first line is
        // empty and p stays 0, so 2 - 0 - 1 leaves 1.
        result.leftOut = static_cast<std::uint32_t>(bytes.size() - p - (bytes[p] == '\x1A'));
    }
    return result;
}

// Random images of line bytes, line ends and (unless left out)
// terminators; line ends are rare enough for lines of every length.
std::string RandomImage(std::mt19937& random, std::size_t length, bool terminators = true)
{
    // Weights per 1000 bytes: a 580, b 300, CR, LF and lead bytes 37 each,
    // 0x1A and NUL 3 each.
    std::string table = std::string(580, 'a') + std::string(300, 'b') + std::string(37, '\r') +
                        std::string(37, '\n') + std::string(37, '\x82');
    if (terminators) {
        table += std::string(3, '\x1A') + std::string(3, '\0');
    }
    // The xorshift steps below would stay at zero forever from a zero state, so the lowest bit is
    // forced on.
    std::uint64_t state = random() | 1;
    std::string bytes(length, 'a');
    for (char& b : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The table has 991 bytes, or 997 with terminators, and each byte value turns up in
        // proportion to its share of it.
        b = table[state % table.size()];
    }
    return bytes;
}

TEST(NextLine, AgreesWithAByteByByteReadingOnRandomImages)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> length(0, 400);
    for (int round = 0; round < 2000; ++round) {
        const std::string bytes = RandomImage(random, static_cast<std::size_t>(length(random)));
        const Scanned fast = Scan(bytes);
        const Scanned plain = ScanByteByByte(bytes);
        ASSERT_EQ(fast.lines, plain.lines) << testing::PrintToString(bytes);
        ASSERT_EQ(fast.leftOut, plain.leftOut) << testing::PrintToString(bytes);
    }
}

TEST(SplitAtLineEnds, PartsReadOneAfterAnotherGiveTheLinesOfTheWhole)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int> length(0, 3000);
    std::uniform_int_distribution<int> partCount(2, 40);
    std::uniform_int_distribution<int> firstBytes(0, 500);
    for (int round = 0; round < 2000; ++round) {
        // Odd rounds have no terminators, so the reading goes through to the last part; in even
        // rounds the text may end in any of them.
        const std::string bytes =
            RandomImage(random, static_cast<std::size_t>(length(random)), round % 2 == 0);
        const char* end = bytes.data() + bytes.size();
        const std::vector<ImagePart> parts =
            SplitAtLineEnds(bytes.data(), end, firstBytes(random), partCount(random));
        Scanned joined;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            // A part may be empty, which happens when the image is shorter than the requested
            // first bytes or has few line ends.
            ASSERT_LE(parts[k].from, parts[k].to);
            // Only part 0 holds the text's first line, which is taken whatever it starts with; a
            // later part starting with NUL or 0x1A ends the text. Reading on after an early end
            // would add lines from beyond it and overwrite leftOut.
            if (TakeLines(ScannerFor(parts[k], k == 0), end, &joined)) {
                break;  // the text ends in this part
            }
        }
        const Scanned whole = Scan(bytes);
        ASSERT_EQ(joined.lines, whole.lines) << testing::PrintToString(bytes);
        ASSERT_EQ(joined.leftOut, whole.leftOut) << testing::PrintToString(bytes);
    }
}

class IndexerTest : public TextTest {
protected:
    // The indexer reads image_ and appends to the global index, so it has to be finished before
    // the base class tears down and the member is destroyed.
    void TearDown() override
    {
        WaitForIndexer();
        TextTest::TearDown();
    }

    // Indexes the image into the text's index and waits for the end.
    void IndexImage(const std::string& image)
    {
        // Kept in the member because the entries still point into it after this returns. Assigning
        // a new image invalidates the old entries, so a test that indexes twice clears the index
        // first.
        image_ = image;
        StartIndexer(g_editor.text.lines, image_.data(), static_cast<std::uint32_t>(image_.size()),
                     LoadWarnings::Quiet);
        WaitForIndexer();
    }
    std::vector<std::uint32_t> Lengths() const
    {
        std::vector<std::uint32_t> lengths;
        for (const std::string& line : Lines()) {
            lengths.push_back(static_cast<std::uint32_t>(line.size()));
        }
        return lengths;
    }

    std::string image_;
};

TEST_F(IndexerTest, LongLinesAreCutAtCharacterBoundaries)
{
    const std::string kana = "\x82\xA0";  // one double-byte character
    // A piece holds at most 255 bytes. With 254 single bytes the kana takes bytes 254 and 255, so
    // the cut moves back to 254 and 2 + 100 bytes remain. With 253 it ends exactly at the cut,
    // which stays at 255. Pairs alone end at even offsets, giving 254, 254 and 92 of 600 bytes.
    const struct {
        const char* what;
        std::string line;
        std::vector<std::uint32_t> pieces;
    } cases[] = {
        {"single bytes", std::string(600, 'x'), {255, 255, 90}},
        {"a character over the cut", std::string(254, 'x') + kana + std::string(100, 'y'), {254, 102}},
        {"a character just before the cut", std::string(253, 'x') + kana + std::string(100, 'y'), {255, 100}},
        {"only double-byte characters", [&] { std::string s; for (int i = 0; i < 300; ++i) s += kana; return s; }(),
         {254, 254, 92}},
        // 0x81 is a lead byte and a second byte: after 'x' the pairs end at
        // byte 254, so the first cut stays at 255 (byte 254 is a second
        // byte); the next piece starts on a pair again.
        {"second bytes that look like lead bytes", "x" + std::string(599, '\x81'), {255, 254, 91}},
        {"exactly 255", std::string(255, 'x'), {255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineIndexClear(g_editor.text.lines);
        IndexImage(c.line + "\r\nend");
        std::vector<std::uint32_t> expected = c.pieces;
        // The 3 is the line "end", which shows that the line after a cut one starts afresh.
        expected.push_back(3);
        EXPECT_EQ(Lengths(), expected);
        std::string joined;
        for (const std::string& piece : Lines()) {
            joined += piece;
        }
        EXPECT_EQ(joined, c.line + "end");
    }
}

TEST_F(IndexerTest, EntriesPointIntoTheImageAndAreNotOwned)
{
    IndexImage(std::string(600, 'x') + "\nlast");
    // The 600 bytes make pieces of 255, 255 and 90, and "last" is the fourth entry.
    ASSERT_EQ(Index().count, 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        const LineEntry& entry = Index().entries[i];
        EXPECT_EQ(entry.owned, 0);
        EXPECT_GE(entry.text, image_.data());
        EXPECT_LE(entry.text + entry.length, image_.data() + image_.size());
    }
    // Pieces of one line adjoin in the image, with no byte between them.
    EXPECT_EQ(Index().entries[1].text, Index().entries[0].text + 255);
    // A last line without a line end becomes an ordinary entry; the open line stays empty.
    EXPECT_EQ(OpenLine().text, nullptr);
}

TEST_F(IndexerTest, ALargeImageIndexedInPartsHoldsTheLinesOfOneScan)
{
    std::mt19937 random(5);
    std::string image = RandomImage(random, std::size_t{25} << 20, false);
    for (const bool endsEarly : {false, true}) {
        SCOPED_TRACE(endsEarly);
        if (endsEarly) {
            // Three fifths of 26,214,400 bytes is offset 15,728,640. Whatever later parts hold
            // beyond it must not reach the index.
            image[image.size() * 3 / 5] = '\x1A';  // inside a later part
        }
        std::vector<std::pair<const char*, std::uint32_t>> expected;
        LineScanner whole{image.data(), image.data() + image.size()};
        // Returning true asks for the next piece, so the list covers the text up to its end.
        ScanPieces(whole, [&](const char* text, std::uint32_t length) {
            expected.emplace_back(text, length);
            return true;
        });
        LineIndexClear(g_editor.text.lines);
        IndexImage(image);
        ASSERT_EQ(Index().count, static_cast<std::int32_t>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const LineEntry& entry = Index().entries[i];
            // The expected pointers lie in the local image and the entries in its copy, so offsets
            // are compared instead of addresses.
            ASSERT_EQ(entry.text, image_.data() + (expected[i].first - image.data())) << i;
            ASSERT_EQ(entry.length, expected[i].second) << i;
        }
        EXPECT_EQ(OpenLine().text, nullptr);
    }
}

TEST_F(IndexerTest, TheWindowThreadReadsWhileTheIndexGrowsOnItsRequests)
{
    constexpr int kLines = 300000;
    std::string image;
    for (int i = 0; i < kLines; ++i) {
        image += "line " + std::to_string(i) + "\r\n";
    }
    image_ = image;
    StartIndexer(g_editor.text.lines, image_.data(), static_cast<std::uint32_t>(image_.size()),
                 LoadWarnings::Quiet);
    // The test thread stands in for the window thread: it answers the
    // requests for room (as UM_INDEXROOM would) and reads lines meanwhile.
    std::mt19937 random(7);
    int reads = 0;
    while (IndexerRunning()) {
        // Growth happens here, on the reading thread, so this has to run in every turn; otherwise
        // the indexer would not get the room it asks for.
        ServeIndexerRoom();
        // Read once per turn: entries below this count are complete and can be read while the
        // indexer appends more after them.
        const std::int32_t count = Index().count.load();
        // With no lines yet the range would be 0 to -1, which uniform_int_distribution does not
        // allow.
        if (count == 0) {
            continue;
        }
        const auto i = std::uniform_int_distribution<std::int32_t>(0, count - 1)(random);
        const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, i);
        ASSERT_TRUE(entry.has_value());
        ASSERT_EQ(TextOf(*entry), "line " + std::to_string(i));
        ++reads;
    }
    WaitForIndexer();
    ASSERT_EQ(Index().count, kLines);
    EXPECT_EQ(TextOf(Index().entries[kLines - 1]), "line " + std::to_string(kLines - 1));
    EXPECT_GT(Index().capacity, kLines);
    // The last growth starts from at most 300,000 slots and adds half of that plus one, giving
    // 450,001 at most.
    EXPECT_LE(Index().capacity, kLines + kLines / 2 + 1) << "grown by half at a time";
    // Without at least one read during the run, the test would say nothing about reading while the
    // index grows.
    EXPECT_GT(reads, 0);
    EXPECT_FALSE(IndexerLeftTextIncomplete());
}

TEST_F(IndexerTest, AnIndexThatCannotGrowStopsTheIndexerAndMarksTheText)
{
    std::string image;
    for (int i = 0; i < 3000; ++i) {
        image += "l\n";
    }
    // The index has its first room by now, so only the later growth fails.
    ExhaustPool();
    IndexImage(image);
    // Of the 3000 lines, the 2001 that would have needed the growth are left out.
    EXPECT_EQ(Index().count, 999) << "the lines that fitted stay";
    EXPECT_TRUE(IndexerLeftTextIncomplete());
    // Message 20 appears although IndexImage passes LoadWarnings::Quiet, and only once, not for
    // each line left out.
    EXPECT_EQ(TimesShown(20), 1);
    EXPECT_FALSE(IndexerRunning());
    // The mark outlives the indexer's run and stays until it is cleared here.
    ForgetIndexerReport();
    EXPECT_FALSE(IndexerLeftTextIncomplete());
}

}  // namespace
