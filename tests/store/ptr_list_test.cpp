/*
 * Drives the doubly linked list through adds, bounded adds, removals, copying and destruction. The
 * stored data are pool blocks holding small numbers, so Numbers can compare a list's order by
 * value while checking its links. Ownership is tested from the outside: a nonzero PoolFree shows
 * that the list has already released a block. PtrListDestroy with 0 empties the list for further
 * use, which lets one test run several cases on it.
 */
#include "store/ptr_list.h"

#include <vector>

#include "store_fixture.h"

namespace {

class PtrListTest : public StoreTest {
protected:
    void TearDown() override
    {
        // Must come before the base TearDown, because the list releases its data into the pool
        // that StoreTest then frees.
        PtrListDestroy(list_, 1);
        StoreTest::TearDown();
    }

    // The list's numbers from head to tail, after checking that the links,
    // the ends and the count agree.
    std::vector<std::int32_t> Numbers() const
    {
        std::vector<std::int32_t> numbers;
        const PtrNode* previous = nullptr;
        for (const PtrNode* node = list_->head; node; previous = node, node = node->next) {
            EXPECT_EQ(node->prev, previous);
            numbers.push_back(NumberIn(node->data));
        }
        // After the loop previous is the last node, or null for an empty list, so tail is checked
        // in both cases.
        EXPECT_EQ(list_->tail, previous);
        EXPECT_EQ(list_->count, static_cast<std::int32_t>(numbers.size()));
        return numbers;
    }
    // -1 stands for no current node, so test numbers must not be negative.
    std::int32_t Current() const { return list_->current ? NumberIn(list_->current->data) : -1; }

    void Fill(std::initializer_list<std::int32_t> numbers)
    {
        for (std::int32_t n : numbers) {
            ASSERT_EQ(PtrListAdd(list_, NumberBlock(n), kPtrListAppend), 1);
        }
    }

    // Created with the fixture object, so before SetUp runs PoolInit. The 1 makes it an owning
    // list.
    PtrList* list_ = PtrListInit(1);
};

using NumberList = std::vector<std::int32_t>;

TEST_F(PtrListTest, AddModesPlaceTheNodeAndTheCursor)
{
    for (int mode : {kPtrListStart, kPtrListPrepend, kPtrListAppend}) {
        PtrListDestroy(list_, 0);
        ASSERT_EQ(PtrListAdd(list_, NumberBlock(1), mode), 1) << "an empty list starts in every mode";
        EXPECT_EQ(Numbers(), NumberList{1});
        EXPECT_EQ(Current(), 1);
    }
    ASSERT_EQ(PtrListAdd(list_, NumberBlock(0), kPtrListPrepend), 1);
    EXPECT_EQ(Current(), 1) << "prepend leaves the cursor";
    ASSERT_EQ(PtrListAdd(list_, NumberBlock(2), kPtrListAppend), 1);
    EXPECT_EQ(Current(), 2) << "append moves it to the new tail";
    EXPECT_EQ(Numbers(), (NumberList{0, 1, 2}));

    // A refused add leaves the data with the caller, so the test frees this block itself.
    void* refused = NumberBlock(9);
    EXPECT_EQ(PtrListAdd(list_, refused, kPtrListStart), 0) << "would orphan the nodes";
    EXPECT_EQ(PtrListAdd(list_, refused, 7), 0);
    EXPECT_EQ(Numbers(), (NumberList{0, 1, 2}));
    PoolFree(refused);
}

TEST_F(PtrListTest, BoundedAddsDropTheOtherEndAndReleaseItsData)
{
    Fill({1, 2});
    void* oldest = list_->tail->data;
    ASSERT_EQ(PtrListPushBounded(list_, NumberBlock(0), 2), 1);
    EXPECT_EQ(Numbers(), (NumberList{0, 1}));
    // Tested before another NumberBlock call, which might be given the same address and make the
    // release succeed.
    EXPECT_NE(PoolFree(oldest), 0u) << "the dropped tail's data was released";

    void* first = list_->head->data;
    ASSERT_EQ(PtrListAppendBounded(list_, NumberBlock(5), 2), 1);
    EXPECT_EQ(Numbers(), (NumberList{1, 5}));
    EXPECT_NE(PoolFree(first), 0u);

    ASSERT_EQ(PtrListPushBounded(list_, NumberBlock(7), 3), 1) << "below the limit nothing drops";
    ASSERT_EQ(PtrListAppendBounded(list_, NumberBlock(8), 4), 1);
    EXPECT_EQ(Numbers(), (NumberList{7, 1, 5, 8}));
}

TEST_F(PtrListTest, RemovalsPassTheCursorOnAndAnswerTheData)
{
    // Removing the current tail differs by function: PtrListRemoveTail moves the cursor back to
    // the new tail, while PtrListRemoveCurrent follows next and ends with no current node.
    const struct {
        const char* what;
        void* (*remove)(PtrList*);
        std::int32_t cursorAt;  // index of the current node before
        std::int32_t removed;
        NumberList after;
        std::int32_t cursorAfter;
    } cases[] = {
        {"head, being current", PtrListRemoveHead, 0, 1, {2, 3}, 2},
        {"head, cursor elsewhere", PtrListRemoveHead, 2, 1, {2, 3}, 3},
        {"tail, being current", PtrListRemoveTail, 2, 3, {1, 2}, 2},
        {"tail, cursor elsewhere", PtrListRemoveTail, 0, 3, {1, 2}, 1},
        {"current in the middle", PtrListRemoveCurrent, 1, 2, {1, 3}, 3},
        {"current at the tail", PtrListRemoveCurrent, 2, 3, {1, 2}, -1},
        {"current at the head", PtrListRemoveCurrent, 0, 1, {2, 3}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtrListDestroy(list_, 0);
        Fill({1, 2, 3});
        // Fill's appends leave the cursor on the tail, so it is set back to the head before
        // stepping to cursorAt.
        list_->current = list_->head;
        for (int i = 0; i < c.cursorAt; ++i) {
            list_->current = list_->current->next;
        }
        void* data = c.remove(list_);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(NumberIn(data), c.removed);
        EXPECT_EQ(Numbers(), c.after);
        EXPECT_EQ(Current(), c.cursorAfter);
        PoolFree(data);
    }
    PtrListDestroy(list_, 0);
    EXPECT_EQ(PtrListRemoveHead(list_), nullptr);
    EXPECT_EQ(PtrListRemoveTail(list_), nullptr);
    EXPECT_EQ(PtrListRemoveCurrent(list_), nullptr);
}

TEST_F(PtrListTest, CopySharesTheDataInOrderAndOnlyOwningListsReleaseIt)
{
    Fill({1, 2, 3});
    PtrList* copy = PtrListInit(0);
    ASSERT_EQ(PtrListCopy(copy, list_), 1);
    // PtrListCopy carried over the owning flag, although the copy was created with 0.
    EXPECT_EQ(copy->ownsData, 1u);
    EXPECT_EQ(copy->count, 3);
    EXPECT_EQ(copy->head->data, list_->head->data);
    EXPECT_EQ(copy->tail->data, list_->tail->data);
    // Both lists now own the same blocks; clearing the flag keeps this destroy from releasing data
    // list_ still uses.
    copy->ownsData = 0;
    PtrListDestroy(copy, 1);

    std::vector<void*> data;
    for (PtrNode* node = list_->head; node; node = node->next) {
        data.push_back(node->data);
    }
    EXPECT_EQ(PoolFree(data[0]), 0u) << "a list that does not own its data leaves it";
    list_->head->data = nullptr;  // an owning list skips null data
    PtrListDestroy(list_, 0);
    EXPECT_EQ(list_->count, 0);
    EXPECT_EQ(list_->head, nullptr);
    EXPECT_NE(PoolFree(data[1]), 0u) << "the owning list released it";
    EXPECT_NE(PoolFree(data[2]), 0u);
}

}  // namespace
