// SIGTERM, SIGHUP and SIGINT end a program in whichever of the layer's
// loops it sits: the program (tqe_signal_peer) runs its exit list with
// 128 + the signal and ends, and no loop goes on after the signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "reporting_peer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Case {
    const char* loop;
    int signal;
};

// A question to a copy that never answers is given up after 5 s; the ending
// must not wait for it, so every case has to end well before that.
constexpr auto kEndLimit = 3000ms;

TEST(TerminationSignal, EndsTheProgramInEveryLoop)
{
    const Case cases[] = {
        {"main-loop", SIGTERM}, {"main-loop", SIGHUP},    {"main-loop", SIGINT},
        {"message-box", SIGTERM}, {"message-box", SIGHUP}, {"peek-loop", SIGTERM},
        {"copy-wait", SIGTERM},
    };
    char base[] = "/tmp/tqe-signal-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    for (const Case& c : cases) {
        const std::string name = std::string(c.loop) + " / " + strsignal(c.signal);
        SCOPED_TRACE(name);
        const fs::path runtime = fs::path(base) / (std::string(c.loop) + std::to_string(c.signal));
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ReportingPeer peer("tqe_signal_peer", {c.loop},
                           {"TQE_PLATFORM_RUNTIME_DIR=" + runtime.string(), "QT_QPA_PLATFORM=offscreen"});
        ASSERT_EQ(peer.AwaitLine("", 10s), "ready");
        // Into the loop: nothing the peer can report tells the moment it
        // entered it, and a signal that came first must end it all the same.
        std::this_thread::sleep_for(200ms);
        ASSERT_EQ(kill(peer.Pid(), c.signal), 0);
        const auto rest = peer.RestOfOutput(kEndLimit);
        if (!rest) {
            ADD_FAILURE() << "still running after the signal";
            continue;
        }
        EXPECT_EQ(*rest, "ended " + std::to_string(128 + c.signal) + "\n");
        const int status = peer.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << "status " << status;
    }
    fs::remove_all(base);
}

}  // namespace
