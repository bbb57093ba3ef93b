// A copy that was killed leaves its socket in the runtime folder; the next
// copy to start removes the sockets of processes that no longer run and
// leaves those of running ones.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "core/editor_state.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_copies.h"
#include "resources/resource_tables.h"
#include "ended_process.h"

namespace {

namespace fs = std::filesystem;

// A socket file bound at `path` whose socket is closed again, as a killed
// copy leaves it.
void LeaveSocketFile(const fs::path& path)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

TEST(StaleSockets, SocketsOfCopiesThatEndedGoWhenACopyStarts)
{
    char base[] = "/tmp/tqe-stale-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const fs::path runtime = fs::path(base) / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string dead = std::to_string(PidOfAnEndedProcess());
    const std::string alive = std::to_string(getppid());
    LeaveSocketFile(runtime / (dead + ".sock"));
    LeaveSocketFile(runtime / (alive + ".sock"));
    std::ofstream(runtime / (dead + ".new")) << "";

    testhooks::UseRuntimeDirectory(runtime.string());
    setenv("XDG_CONFIG_HOME", (fs::path(base) / "config").c_str(), 1);
    PlatformRegisterResources(EditorResources());
    testhooks::Reset();
    testhooks::ScriptMessageBoxes(true);
    char program[] = "/opt/tessera/tqe";
    char* argv[] = {program, nullptr};
    int exitCode = -1;
    ASSERT_TRUE(StartEditor(1, argv, &exitCode));

    EXPECT_FALSE(fs::exists(fs::symlink_status(runtime / (dead + ".sock"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(runtime / (dead + ".new"))));
    EXPECT_TRUE(fs::exists(fs::symlink_status(runtime / (alive + ".sock")))) << "its process runs";
    EXPECT_TRUE(fs::exists(runtime / (std::to_string(getpid()) + ".sock"))) << "its own";

    ShutDownEditor();
    testhooks::UseRuntimeDirectory("");
    fs::remove_all(base);
}

}  // namespace
