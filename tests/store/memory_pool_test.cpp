/*
 * Exercises PoolAlloc and PoolFree through their results and through the bookkeeping they leave
 * behind. HeaderOf reads the eight bytes in front of a block, while Slot and InSlot look into the
 * slot table in g_editor, so the tests depend on the pool's memory layout as well as its
 * interface. StoreTest gives each test a newly initialised pool, which is why expected slot
 * indexes can start at 0.
 */
#include "store/memory_pool.h"

#include <cstring>
#include <memory>
#include <vector>

#include "store_fixture.h"

namespace {

using MemoryPoolTest = StoreTest;

// Mirrors the eight bytes before a block's data. objectNumber counts from 1, so slot 0 is object
// 1, and blockSize includes the header.
struct Header {
    std::uint32_t objectNumber;
    std::uint32_t blockSize;
};

Header HeaderOf(const void* p)
{
    Header header;
    std::memcpy(&header, static_cast<const std::byte*>(p) - sizeof header, sizeof header);
    return header;
}

const PoolObject& Slot(int i) { return g_editor.text.pool.slots[i]; }

bool InSlot(const void* p, int i)
{
    const auto* base = static_cast<const std::byte*>(Slot(i).base);
    return base != nullptr && p >= base && p < base + Slot(i).size;
}

TEST_F(MemoryPoolTest, BlocksAreTheRequestCutToEightPlusSixteenBehindTheirHeader)
{
    const struct {
        std::uint32_t request;
        std::uint32_t block;
    } cases[] = {{0, 16}, {7, 16}, {8, 24}, {255, 264}, {1000, 1016}};
    // For 255 the request is cut to 248 and 16 is added, giving 264. The header takes 8 of these,
    // leaving 256 bytes, so the request still fits.
    for (const auto& c : cases) {
        auto* p = static_cast<std::byte*>(PoolAlloc(c.request));
        // A second block taken at once must start where the first ends, so the distance between
        // the two data pointers is the block size.
        auto* next = static_cast<std::byte*>(PoolAlloc(0));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(HeaderOf(p).objectNumber, 1u) << c.request;
        EXPECT_EQ(HeaderOf(p).blockSize, c.block) << c.request;
        EXPECT_EQ(next - p, static_cast<std::ptrdiff_t>(c.block)) << c.request;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
        std::memset(p, 0xEE, c.request);
    }
}

TEST_F(MemoryPoolTest, AFirstRequestSizesTheObjectInUnitsOf65535)
{
    const struct {
        std::uint32_t request;
        std::uint32_t object;
    } cases[] = {
        {0, 65535},
        {65512, 65535},   // its 65528-byte block fills the object exactly
        {65520, 131070},  // the block would not fit a 65535-byte object
        {65535, 131070},
        {131063, 196605},
        {200000, 262140},
    };
    for (const auto& c : cases) {
        // The pool is emptied each time so that the request is the first one and has to open slot
        // 0. For 200000 the block is 200016 bytes, more than three units (196605), so four are
        // reserved: 262140.
        PoolFreeAll();
        ASSERT_TRUE(PoolInit());
        EXPECT_NE(PoolAlloc(c.request), nullptr) << c.request;
        EXPECT_EQ(Slot(0).size, c.object) << c.request;
        EXPECT_EQ(Slot(1).base, nullptr) << c.request;
    }
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
}

TEST_F(MemoryPoolTest, ALargeRequestOpensTheNextSlotWhileSmallOnesStillFillTheFirst)
{
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(InSlot(PoolAlloc(100), 0));
    }
    void* large = PoolAlloc(200000);
    EXPECT_TRUE(InSlot(large, 1));
    EXPECT_EQ(Slot(1).size, 262140u);
    EXPECT_EQ(HeaderOf(large).objectNumber, 2u);
    EXPECT_TRUE(InSlot(PoolAlloc(10), 0));
}

TEST_F(MemoryPoolTest, AReleasedBlockIsServedAgain)
{
    void* first = PoolAlloc(300);
    void* second = PoolAlloc(300);
    ASSERT_EQ(PoolFree(first), 0u);
    // 290 needs a 304-byte block, which fits the 312 bytes that the first one gave back.
    EXPECT_EQ(PoolAlloc(290), first);
    EXPECT_EQ(PoolFree(second), 0u);
    EXPECT_NE(PoolFree(second), 0u) << "a second release";
}

TEST_F(MemoryPoolTest, PointersItDidNotHandOutAreRefusedAndChangeNothing)
{
    auto* block = static_cast<std::byte*>(PoolAlloc(100));
    // A forged header inside the block names the first object and a size the
    // sub-allocator never handed out at that place.
    const Header forged{1, 16};
    // Placed at block + 8, the forged header sits directly before block + 16, the pointer tried
    // first below.
    std::memcpy(block + 8, &forged, sizeof forged);
    int local = 0;
    auto heap = std::make_unique<std::uint64_t[]>(4);
    const void* foreign[] = {block + 16, block + 8, &local, heap.get() + 1, nullptr,
                             static_cast<std::byte*>(Slot(0).base) + 4};
    for (const void* p : foreign) {
        EXPECT_NE(PoolFree(const_cast<void*>(p)), 0u) << p;
    }
    EXPECT_NE(PoolAlloc(100), block) << "the block is still in use";
    EXPECT_EQ(PoolFree(block), 0u);
}

TEST_F(MemoryPoolTest, WhenTheSystemRefusesAnObjectItSaysMemoryIsShortOnceAndAnswersNull)
{
    ExhaustMemory();
    ASSERT_TRUE(testhooks::MessageBoxCalls().empty());

    EXPECT_EQ(PoolAlloc(65000), nullptr);
    EXPECT_EQ(TimesShown(20), 1);
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(testhooks::AlarmCount(WA_ERROR), 0);
    // Each of the 50 objects holds a 65016-byte block out of 65528 usable, so 512 bytes remain,
    // enough for the 112 this takes.
    EXPECT_NE(PoolAlloc(100), nullptr) << "small requests still find room";
}

// Past the 50th object the pool keeps going: later objects double up to
// 64 MiB, the slot table doubles when every slot is taken, and each block
// still goes back by its pointer alone.
TEST_F(MemoryPoolTest, PastTheFiftiethObjectTheTableAndTheObjectsGrow)
{
    std::vector<void*> blocks;
    for (int i = 0; i < MemoryPool::kSlotCount; ++i) {
        blocks.push_back(PoolAlloc(65000));
    }
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t units = 2u << k;
        // Each of these leaves too little room in its object for the next.
        void* block = PoolAlloc(units * 65535u - 1000);
        ASSERT_TRUE(InSlot(block, MemoryPool::kSlotCount + k)) << units;
        EXPECT_EQ(Slot(MemoryPool::kSlotCount + k).size, units * 65535u);
        blocks.push_back(block);
    }
    EXPECT_EQ(g_editor.text.pool.slotCount, 2u * MemoryPool::kSlotCount);
    // Requests that no general object can take open an object each, until
    // the table has doubled again.
    constexpr std::uint32_t kLarge = 70u << 20;
    // Slots 53 to 99 take 47 of these blocks; the 48th finds the table full, doubles it and lands
    // in slot 100.
    while (g_editor.text.pool.slotCount == 2u * MemoryPool::kSlotCount) {
        void* block = PoolAlloc(kLarge);
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
    }
    EXPECT_EQ(g_editor.text.pool.slotCount, 4u * MemoryPool::kSlotCount);
    EXPECT_GT(Slot(2 * MemoryPool::kSlotCount).size, kLarge) << "the first slot of the new half";
    EXPECT_EQ(TimesShown(20), 0);
    EXPECT_TRUE(InSlot(PoolAlloc(10), 0)) << "small requests still try the first object first";
    for (void* block : blocks) {
        EXPECT_EQ(PoolFree(block), 0u);
    }
}

TEST_F(MemoryPoolTest, RequestsNear4GiBAreRefusedNotWrapped)
{
    // In 32 bits, 0xFFFFFFF8 + 16 would wrap to 8 and 0xFFFFFFF0 + 16 to 0, so a wrapped sum would
    // look like a tiny block.
    for (std::uint32_t n : {0xFFFFFFFFu, 0xFFFFFFF0u}) {
        EXPECT_EQ(PoolAlloc(n), nullptr) << n;
    }
    EXPECT_EQ(TimesShown(20), 2);
    EXPECT_EQ(Slot(0).base, nullptr) << "no object was reserved";
}

}  // namespace
