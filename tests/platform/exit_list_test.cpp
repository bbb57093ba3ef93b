#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/system/exit_list_internal.h"

namespace {

// Every scenario ends its process, so each runs in a child; the routines
// write what they saw into a pipe that the test reads afterwards.
int recordFd = -1;

void Record(const std::string& text)
{
    [[maybe_unused]] const ssize_t written = write(recordFd, text.data(), text.size());
}

struct Ending {
    std::string record;
    int status = -1;  // exit status, or -1 when the child did not exit normally
};

constexpr int kMainReturned = 3;

// Runs the scenario in a child; a scenario that comes back ends the child the
// way a return from main does.
Ending RunInChild(void (*scenario)())
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        recordFd = fds[1];
        scenario();
        std::exit(kMainReturned);
    }
    close(fds[1]);
    Ending ending;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        ending.record.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ending;
}

void First(ULONG code) { Record("first:" + std::to_string(code) + " "); }
void Second(ULONG code) { Record("second:" + std::to_string(code) + " "); }

// Ends as the editor's clean-up routine does, by reporting itself done.
void ReportsDone(ULONG code)
{
    const APIRET rc = DosExitList(EXLST_EXIT, nullptr);
    Record("done:" + std::to_string(code) + "/" + std::to_string(rc) + " ");
}

void EndsAgain(ULONG code)
{
    Record("again:" + std::to_string(code) + " ");
    DosExit(EXIT_PROCESS, 9);
}

struct Scenario {
    const char* name;
    void (*run)();
    std::string record;
    int status;  // kAnyStatus: only a normal exit is asked for
};
constexpr int kAnyStatus = -2;

// A routine that ends the process again finishes the list instead of
// starting it over, and the first end's code stands.
const Scenario kScenarios[] = {
    {"DosExit runs each routine once, in order",
     [] {
         DosExitList(EXLST_ADD, &First);
         DosExitList(EXLST_ADD, &ReportsDone);
         DosExitList(EXLST_ADD, &Second);
         DosExit(EXIT_PROCESS, 5);
     },
     "first:5 done:5/0 second:5 ", 5},
    {"return from main runs the list",
     [] {
         DosExitList(EXLST_ADD, &First);
         DosExitList(EXLST_ADD, &Second);
     },
     "first:0 second:0 ", kMainReturned},
    {"a list run early is not run again at exit; a late routine still runs",
     [] {
         DosExitList(EXLST_ADD, &First);
         RunExitListOnce(7);
         DosExitList(EXLST_ADD, &Second);
     },
     "first:7 second:7 ", kMainReturned},
    {"a removed routine does not run, and cannot be removed twice",
     [] {
         DosExitList(EXLST_ADD, &First);
         DosExitList(EXLST_ADD, &Second);
         Record(DosExitList(EXLST_REMOVE, &First) == NO_ERROR ? "" : "remove failed ");
         Record(DosExitList(EXLST_REMOVE, &First) != NO_ERROR ? "" : "removed twice ");
         DosExit(EXIT_PROCESS, 2);
     },
     "second:2 ", 2},
    {"DosExit from a routine during DosExit does not recurse",
     [] {
         DosExitList(EXLST_ADD, &EndsAgain);
         DosExitList(EXLST_ADD, &Second);
         DosExit(EXIT_PROCESS, 4);
     },
     "again:4 second:4 ", 4},
    {"DosExit from a routine after return from main does not recurse",
     [] {
         DosExitList(EXLST_ADD, &EndsAgain);
         DosExitList(EXLST_ADD, &Second);
     },
     "again:0 second:0 ", kAnyStatus},
};

TEST(ExitList, RoutinesRunOnceInOrderHoweverTheProcessEnds)
{
    for (const Scenario& scenario : kScenarios) {
        const Ending ending = RunInChild(scenario.run);
        EXPECT_EQ(ending.record, scenario.record) << scenario.name;
        if (scenario.status == kAnyStatus) {
            EXPECT_NE(ending.status, -1) << scenario.name;
        } else {
            EXPECT_EQ(ending.status, scenario.status) << scenario.name;
        }
    }
}

TEST(ExitList, TerminationSignalIsHandedToTheLoop)
{
    const Ending ending = RunInChild([] {
        const int fd = ExitListSignalFd();
        DosExitList(EXLST_ADD, &First);
        raise(SIGTERM);
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 5000) != 1) {
            Record("no signal ");
            return;
        }
        const int signal = ExitListTakeSignal();
        Record(ExitListTakeSignal() == 0 ? "" : "taken twice ");
        DosExit(EXIT_PROCESS, 128 + signal);
    });
    EXPECT_EQ(ending.record, "first:" + std::to_string(128 + SIGTERM) + " ");
    EXPECT_EQ(ending.status, 128 + SIGTERM);
}

}  // namespace
