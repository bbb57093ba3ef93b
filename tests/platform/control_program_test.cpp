/*
 * Checks the control program calls against the real host process: current directory, environment,
 * threads and beep. Directory tests change the process's own working directory, comparing the
 * CP932 path the calls use with the UTF-8 path getcwd gives, and the fixture restores it
 * afterwards. The thread test steers its worker through two atomics, which must be reset before
 * the thread is created.
 */
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/testing/test_hooks.h"

namespace {

// An empty string stands for a failed getcwd.
std::string HostCwd()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::string QueryCurrentDir()
{
    char buffer[PATH_MAX];
    ULONG length = sizeof buffer;
    EXPECT_EQ(DosQueryCurrentDir(0, buffer, &length), NO_ERROR);
    return buffer;
}

// Works in a fresh directory whose name holds 0x5C as a trail byte, and
// puts the process back where it was.
class CurrentDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = HostCwd();
        // An array and not a literal pointer, because mkdtemp writes the chosen name over the X's.
        char pattern[] = "/tmp/tqe-cwd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        // getcwd reports paths with symbolic links resolved. Without canonical the comparisons
        // would fail wherever /tmp is a link.
        utf8Dir_ = std::filesystem::canonical(base_).string() + "/\u8868\u793A";
        std::filesystem::create_directory(utf8Dir_);
        ASSERT_TRUE(cp932::FromUtf8Exact(utf8Dir_, &cp932Dir_));
    }
    void TearDown() override
    {
        // The process leaves the directory before it is removed, so later tests do not start in
        // one that no longer exists.
        ASSERT_EQ(chdir(saved_.c_str()), 0);
        std::filesystem::remove_all(base_);
    }

    std::string saved_;
    std::string base_;
    std::string utf8Dir_;
    std::string cp932Dir_;
};

TEST_F(CurrentDirectory, RootIsOneSeparator)
{
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(QueryCurrentDir(), "/");
}

TEST_F(CurrentDirectory, SetAndQueryUseCp932HostPaths)
{
    ASSERT_EQ(DosSetCurrentDir(cp932Dir_.c_str()), NO_ERROR);
    EXPECT_EQ(HostCwd(), utf8Dir_);
    EXPECT_EQ(QueryCurrentDir(), cp932Dir_);

    EXPECT_NE(DosSetCurrentDir((cp932Dir_ + "/missing").c_str()), NO_ERROR);
    EXPECT_NE(DosSetCurrentDir("\xA0"), NO_ERROR);  // no host name for it
    // Neither refused call may have moved the process.
    EXPECT_EQ(HostCwd(), utf8Dir_);
}

TEST_F(CurrentDirectory, TooSmallBufferReportsTheSizeNeeded)
{
    ASSERT_EQ(chdir(utf8Dir_.c_str()), 0);
    std::string buffer(cp932Dir_.size(), '#');  // no room for the terminator
    ULONG length = static_cast<ULONG>(buffer.size());
    EXPECT_EQ(DosQueryCurrentDir(0, buffer.data(), &length), ERROR_BUFFER_OVERFLOW);
    // On overflow the length is replaced by the full need, terminating zero included, so the
    // caller can resize and ask again.
    EXPECT_EQ(length, cp932Dir_.size() + 1);

    buffer.resize(length);
    EXPECT_EQ(DosQueryCurrentDir(0, buffer.data(), &length), NO_ERROR);
    EXPECT_EQ(std::string(buffer.c_str()), cp932Dir_);
}

TEST(Environment, ValuesComeAsCp932AndStayValid)
{
    ASSERT_EQ(setenv("TQE_TEST_LIST", "/opt/\u8868:/usr/share", 1), 0);
    PCSZ first = nullptr;
    ASSERT_EQ(DosScanEnv("TQE_TEST_LIST", &first), NO_ERROR);
    EXPECT_STREQ(first, "/opt/\x95\x5C:/usr/share");

    ASSERT_EQ(setenv("TQE_TEST_LIST", "/other", 1), 0);
    PCSZ second = nullptr;
    ASSERT_EQ(DosScanEnv("TQE_TEST_LIST", &second), NO_ERROR);
    EXPECT_STREQ(second, "/other");
    // The first pointer must keep its old text after the variable has changed and been scanned
    // again.
    EXPECT_STREQ(first, "/opt/\x95\x5C:/usr/share");

    unsetenv("TQE_TEST_LIST");
    PCSZ none = nullptr;
    EXPECT_NE(DosScanEnv("TQE_TEST_LIST", &none), NO_ERROR);
}

std::atomic<int> threadResult{0};
std::atomic<bool> threadMayEnd{false};

// Uses far more stack than the 4096 bytes the callers ask for.
void DeepThread(std::uintptr_t argument)
{
    // volatile keeps the writes to both ends of the 128 KiB array, so the stack is really touched.
    volatile char scratch[128 * 1024];
    scratch[0] = 1;
    scratch[sizeof scratch - 1] = 2;
    while (!threadMayEnd) {
        DosSleep(1);
    }
    threadResult = static_cast<int>(argument) + scratch[0] + scratch[sizeof scratch - 1];
}

TEST(Threads, RunAndAreWaitedFor)
{
    threadResult = 0;
    threadMayEnd = false;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, &DeepThread, 40, CREATE_READY, 4096), NO_ERROR);
    EXPECT_NE(tid, 0u);
    EXPECT_NE(DosWaitThread(&tid, DCWW_NOWAIT), NO_ERROR);  // still running

    threadMayEnd = true;
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    // 40 from the argument plus the 1 and 2 read back from the array.
    EXPECT_EQ(threadResult, 43);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_NOWAIT), NO_ERROR);  // ended threads stay ended

    TID unknown = tid + 100;
    EXPECT_NE(DosWaitThread(&unknown, DCWW_WAIT), NO_ERROR);
}

TEST(Beep, IsCounted)
{
    // The counter is compared with its earlier value, so beeps from other tests do not matter.
    const int before = testhooks::BeepCount();
    DosBeep(60, 100);
    EXPECT_EQ(testhooks::BeepCount(), before + 1);
}

}  // namespace
