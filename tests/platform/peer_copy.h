// Another running copy of the editor in its own process (tqe_copy_peer,
// built beside the test programs), on a file of `workDirectory`, meeting
// this process in `runtimeDirectory`.  It reports what reaches its edit
// window on a pipe (see peer/copy_peer.cpp); ending it sends SIGTERM.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/types.h"

extern char** environ;

namespace peer_copy_detail {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline fs::path PeerProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "tqe_copy_peer"; }

class PeerCopy {
public:
    PeerCopy(const fs::path& runtimeDirectory, const fs::path& workDirectory, const std::string& fileName,
             bool askBack = false)
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view e(*entry);
            if (!e.starts_with("TQE_PLATFORM_RUNTIME_DIR=") && !e.starts_with("XDG_CONFIG_HOME=")) {
                environment.push_back(*entry);
            }
        }
        environment.push_back("TQE_PLATFORM_RUNTIME_DIR=" + runtimeDirectory.string());
        // The peer's program folder does not exist, so its settings go to
        // the user's folder: one of the test's own.
        environment.push_back("XDG_CONFIG_HOME=" + (runtimeDirectory / "config").string());
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string program = PeerProgram().string();
        std::string file = fileName;
        std::string flag = "--ask-back";
        std::vector<char*> argv{program.data(), file.data()};
        if (askBack) {
            argv.push_back(flag.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addchdir_np(&actions, workDirectory.c_str());
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = out[0];
        const std::string ready = AwaitLine("ready ");
        if (!ready.empty()) {
            std::size_t end = 0;
            frame_ = static_cast<HWND>(std::stoul(ready.substr(6), &end, 16));
            edit_ = static_cast<HWND>(std::stoul(ready.substr(6 + end), nullptr, 16));
        }
    }

    ~PeerCopy()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            const auto deadline = Clock::now() + 5s;
            while (waitpid(pid_, &status, WNOHANG) == 0) {
                if (Clock::now() > deadline) {
                    kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(10ms);
            }
        }
        if (out_ >= 0) {
            close(out_);
        }
    }

    bool Ready() const { return frame_ != NULLHANDLE; }
    pid_t Pid() const { return pid_; }
    HWND Frame() const { return frame_; }
    HWND EditWindow() const { return edit_; }
    bool Alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    // Every line up to the first that begins with `prefix`, that one last;
    // empty when it did not come within the limit.
    std::vector<std::string> LinesThrough(const std::string& prefix,
                                          std::chrono::milliseconds limit = 5000ms)
    {
        std::vector<std::string> lines;
        const auto deadline = Clock::now() + limit;
        for (;;) {
            for (std::size_t end; (end = buffered_.find('\n')) != std::string::npos;) {
                lines.push_back(buffered_.substr(0, end));
                buffered_.erase(0, end + 1);
                if (lines.back().starts_with(prefix)) {
                    return lines;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd wait{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                return {};
            }
            char chunk[512];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) {
                return {};
            }
            buffered_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    std::string AwaitLine(const std::string& prefix, std::chrono::milliseconds limit = 5000ms)
    {
        const std::vector<std::string> lines = LinesThrough(prefix, limit);
        return lines.empty() ? std::string() : lines.back();
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffered_;
    HWND frame_ = NULLHANDLE;
    HWND edit_ = NULLHANDLE;
};


}  // namespace peer_copy_detail

using peer_copy_detail::PeerCopy;
