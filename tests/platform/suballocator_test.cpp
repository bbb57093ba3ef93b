/*
 * Exercises suballocation inside one 4 MiB memory object: where blocks are placed, how freed
 * ranges join, which calls are refused and when freed pages leave memory. The object is allocated
 * first and then prepared with DosSubSetMem; suballocating from an unprepared one fails. Blocks
 * are checked by their offset from the object's base, so the tests depend on first-fit placement.
 * Freeing the object ends its suballocation as well.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/dos.h"

namespace {

class SubAllocation : public testing::Test {
protected:
    static constexpr ULONG kObjectSize = 4 * 1024 * 1024;

    void SetUp() override
    {
        ASSERT_EQ(DosAllocMem(&base_, kObjectSize, PAG_READ | PAG_WRITE), NO_ERROR);
        ASSERT_EQ(DosSubSetMem(base_, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, kObjectSize), NO_ERROR);
    }
    void TearDown() override
    {
        // A test that frees the object itself sets base_ to null, so that it is not freed a second
        // time here.
        if (base_ != nullptr) {
            EXPECT_EQ(DosFreeMem(base_), NO_ERROR);
        }
    }

    // Turns a failed call into a null pointer, which lets a test allocate in a loop until the
    // object is full.
    std::byte* Alloc(ULONG size)
    {
        void* block = nullptr;
        return DosSubAllocMem(base_, &block, size) == NO_ERROR ? static_cast<std::byte*>(block)
                                                                : nullptr;
    }
    std::byte* At(std::size_t offset) const { return static_cast<std::byte*>(base_) + offset; }

    void* base_ = nullptr;
};

// The blocks take offsets 0 to 63, 64 to 71 (5 bytes rounded up to 8) and 72 to 135. Once the
// first is freed, 72 bytes go behind the last block at 136, while 40 and then 24 bytes fill the
// hole exactly.
TEST_F(SubAllocation, ServesTheLowestHoleThatFitsInEightByteSteps)
{
    std::byte* a = Alloc(64);
    std::byte* b = Alloc(5);  // one granule
    std::byte* c = Alloc(64);
    EXPECT_EQ(a, At(0));
    EXPECT_EQ(b, At(64));
    EXPECT_EQ(c, At(72));

    ASSERT_EQ(DosSubFreeMem(base_, a, 64), NO_ERROR);
    EXPECT_EQ(Alloc(72), At(136)) << "the 64-byte hole is too small";
    EXPECT_EQ(Alloc(40), At(0)) << "first fit takes the hole in front";
    EXPECT_EQ(Alloc(24), At(40)) << "the rest of that hole";
}

// Fills the object with 1024 blocks of 4096 bytes. The odd ones are freed first, each between live
// neighbours, so the even ones then have to join the holes beside them. Had any two stayed apart,
// the request for the full 4 MiB would fail.
TEST_F(SubAllocation, FreedNeighboursMergeSoTheWholeObjectIsUsableAgain)
{
    std::vector<std::byte*> blocks;
    for (std::byte* block; (block = Alloc(4096)) != nullptr;) {
        blocks.push_back(block);
    }
    ASSERT_EQ(blocks.size(), kObjectSize / 4096) << "no byte of the object goes to bookkeeping";
    // Release in an order that merges on both sides.
    for (std::size_t i = 1; i < blocks.size(); i += 2) {
        ASSERT_EQ(DosSubFreeMem(base_, blocks[i], 4096), NO_ERROR);
    }
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        ASSERT_EQ(DosSubFreeMem(base_, blocks[i], 4096), NO_ERROR);
    }
    EXPECT_EQ(Alloc(kObjectSize), At(0));
    EXPECT_EQ(Alloc(8), nullptr);
}

// Each case breaks one condition of a valid release. The first, for example, passes block + 8 with
// 56 bytes, which ends where the block ends but starts inside it. A refused call must leave the
// block allocated.
TEST_F(SubAllocation, RefusesWhatItDidNotHandOutAndKeepsTheBlock)
{
    std::byte* block = Alloc(64);
    int local = 0;
    struct Case {
        const char* what;
        void* base;
        void* block;
        ULONG size;
    } const cases[] = {
        {"inside a block", base_, block + 8, 56},
        {"wrong size", base_, block, 128},
        {"free range", base_, At(4096), 64},
        {"outside the object", base_, &local, 8},
        {"unknown object", &local, block, 64},
    };
    for (const Case& c : cases) {
        EXPECT_NE(DosSubFreeMem(c.base, c.block, c.size), NO_ERROR) << c.what;
    }
    EXPECT_NE(Alloc(64), block) << "the block is still live";
    EXPECT_EQ(DosSubFreeMem(base_, block, 64), NO_ERROR);
    EXPECT_NE(DosSubFreeMem(base_, block, 64), NO_ERROR) << "a second release";
}

TEST_F(SubAllocation, ObjectCallsRefuseUnknownOrUnpreparedObjects)
{
    int local = 0;
    void* block = nullptr;
    EXPECT_NE(DosSubSetMem(base_, DOSSUB_INIT, kObjectSize), NO_ERROR) << "prepared twice";
    EXPECT_NE(DosSubAllocMem(&local, &block, 8), NO_ERROR);
    EXPECT_NE(DosFreeMem(&local), NO_ERROR);

    void* plain = nullptr;
    ASSERT_EQ(DosAllocMem(&plain, 65536, PAG_READ | PAG_WRITE), NO_ERROR);
    EXPECT_NE(DosSubAllocMem(plain, &block, 8), NO_ERROR) << "not prepared";
    // One byte more than the 65536 allocated above.
    EXPECT_NE(DosSubSetMem(plain, DOSSUB_INIT, 65537), NO_ERROR) << "larger than the object";
    EXPECT_EQ(DosFreeMem(plain), NO_ERROR);
    EXPECT_NE(DosFreeMem(plain), NO_ERROR);

    ASSERT_EQ(DosFreeMem(base_), NO_ERROR);
    EXPECT_NE(DosSubAllocMem(base_, &block, 8), NO_ERROR) << "the bookkeeping went with the object";
    base_ = nullptr;
}

// mincore fills in one byte per page, so the length is rounded up to whole pages; only the lowest
// bit of each byte says whether the page is resident. The start address must lie on a page
// boundary.
std::vector<bool> ResidentPages(const void* start, std::size_t length)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> state((length + page - 1) / page);
    EXPECT_EQ(mincore(const_cast<void*>(start), length, state.data()), 0);
    std::vector<bool> resident;
    for (unsigned char s : state) {
        resident.push_back(s & 1);
    }
    return resident;
}

// The large block covers 256 full pages and 8 bytes of the next, where the neighbour also lives.
// Releasing it must drop the 256 pages and keep the shared one.
TEST_F(SubAllocation, ReleasedPagesLeaveMemoryButLiveNeighboursKeepTheirBytes)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t large = 256 * page;
    std::byte* big = Alloc(large + 8);  // ends 8 bytes into the page after
    std::byte* neighbour = Alloc(16);
    ASSERT_EQ(big, At(0));
    // Pages of fresh memory become resident when first touched; without these writes the check for
    // 257 resident pages would fail.
    std::memset(big, 0x5A, large + 8);
    std::memset(neighbour, 0x3C, 16);
    ASSERT_EQ(ResidentPages(big, large + page), std::vector<bool>(257, true));

    ASSERT_EQ(DosSubFreeMem(base_, big, large + 8), NO_ERROR);

    std::vector<bool> expected(256, false);
    expected.push_back(true);  // shared with the live neighbour
    EXPECT_EQ(ResidentPages(big, large + page), expected);
    // This byte belongs to the freed block but lies in the shared page, so it keeps its old value.
    EXPECT_EQ(std::to_integer<int>(big[large]), 0x5A);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::to_integer<int>(neighbour[i]), 0x3C);
    }
}

}  // namespace
