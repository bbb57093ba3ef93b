/*
 * Shows that message boxes raised under a TextStoreGuard are held back until the outermost guard
 * of the thread ends, then shown.
 */
#include "store/text_store_lock.h"

#include "store_fixture.h"

namespace {

using TextStoreLockTest = StoreTest;

TEST_F(TextStoreLockTest, BoxesWaitUntilTheThreadLetsGoOfTheLockEntirely)
{
    ASSERT_NO_FATAL_FAILURE(ExhaustMemory());
    {
        TextStoreGuard outer;
        {
            TextStoreGuard inner;  // the same thread takes it again
            // The pool's own box for this failure has to wait as well as the explicit diagnostic
            // after it.
            EXPECT_EQ(PoolAlloc(65000), nullptr);
            ReportDiagnostic("Delete Index Error");
        }
        EXPECT_TRUE(testhooks::MessageBoxCalls().empty()) << "still held by the outer guard";
    }
    EXPECT_EQ(TimesShown(20), 1);
    EXPECT_EQ(Diagnostics(), std::vector<std::string>{"Delete Index Error"});

    EXPECT_EQ(PoolAlloc(65000), nullptr);
    EXPECT_EQ(TimesShown(20), 2) << "without the lock the box comes at once";
}

}  // namespace
