// A helper program a test starts beside itself (built next to the test
// programs), which reports what it does on its standard output, one line
// each.  The test reads the lines with a time limit and waits for the end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace reporting_peer_detail {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ReportingPeer {
public:
    // Starts `program` (a name beside the test program) with `arguments`,
    // this process's environment with `settings` ("NAME=value") in place of
    // what it has under those names, in `workDirectory` when one is given.
    ReportingPeer(const std::string& program, std::vector<std::string> arguments,
                  const std::vector<std::string>& settings = {}, const fs::path& workDirectory = {})
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (!Overridden(*entry, settings)) {
                environment.push_back(*entry);
            }
        }
        environment.insert(environment.end(), settings.begin(), settings.end());
        std::string path = (fs::read_symlink("/proc/self/exe").parent_path() / program).string();
        arguments.insert(arguments.begin(), path);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (!workDirectory.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, workDirectory.c_str());
        }
        const std::vector<char*> argv = Pointers(arguments);
        const std::vector<char*> envp = Pointers(environment);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = out[0];
    }

    ReportingPeer(const ReportingPeer&) = delete;
    ReportingPeer& operator=(const ReportingPeer&) = delete;

    // A peer still running is killed: a failed test leaves nothing behind.
    ~ReportingPeer()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
    }

    pid_t Pid() const { return pid_; }
    bool Alive() const { return pid_ > 0 && !status_ && waitpid(pid_, nullptr, WNOHANG) == 0; }

    // Every line up to the first that begins with `prefix`, that one last;
    // empty when it did not come within the limit or the peer ended first.
    std::vector<std::string> LinesThrough(const std::string& prefix, std::chrono::milliseconds limit = 5000ms)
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
            if (!ReadMore(deadline)) {
                return {};
            }
        }
    }

    // The first line from now on that begins with `prefix` ("" takes the
    // next line), or "".
    std::string AwaitLine(const std::string& prefix, std::chrono::milliseconds limit = 5000ms)
    {
        const std::vector<std::string> lines = LinesThrough(prefix, limit);
        return lines.empty() ? std::string() : lines.back();
    }

    // Everything the peer still reports until it closes its output, which it
    // does when it ends; nullopt when it has not within the limit.
    std::optional<std::string> RestOfOutput(std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (!closed_) {
            if (!ReadMore(deadline) && !closed_) {
                return std::nullopt;
            }
        }
        return std::exchange(buffered_, std::string());
    }

    // The wait status once the peer has ended.
    int Wait()
    {
        if (!status_ && pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = status;
        }
        return status_.value_or(-1);
    }

private:
    static bool Overridden(std::string_view entry, const std::vector<std::string>& settings)
    {
        for (const std::string& setting : settings) {
            const std::size_t equals = setting.find('=');
            if (entry.substr(0, equals + 1) == std::string_view(setting).substr(0, equals + 1)) {
                return true;
            }
        }
        return false;
    }

    static std::vector<char*> Pointers(std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (std::string& s : strings) {
            pointers.push_back(s.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    // Reads what has come; false at the deadline or the end of the output.
    bool ReadMore(Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{out_, POLLIN, 0};
        if (closed_ || left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[512];
        const ssize_t got = read(out_, chunk, sizeof chunk);
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        buffered_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool closed_ = false;
    std::string buffered_;
    std::optional<int> status_;
};

}  // namespace reporting_peer_detail

using reporting_peer_detail::ReportingPeer;
