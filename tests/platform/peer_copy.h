// Another running copy of the editor in its own process (tqe_copy_peer,
// built beside the test programs), on a file of `workDirectory`, meeting
// this process in `runtimeDirectory`.  It reports what reaches its edit
// window on a pipe (see peer/copy_peer.cpp); ending it sends SIGTERM.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/types.h"
#include "reporting_peer.h"

namespace peer_copy_detail {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PeerCopy {
public:
    PeerCopy(const fs::path& runtimeDirectory, const fs::path& workDirectory, const std::string& fileName,
             bool askBack = false)
        : process_("tqe_copy_peer", Arguments(fileName, askBack),
                   {"TQE_PLATFORM_RUNTIME_DIR=" + runtimeDirectory.string(),
                    // The peer's program folder does not exist, so its
                    // settings go to the user's folder: one of the test's own.
                    "XDG_CONFIG_HOME=" + (runtimeDirectory / "config").string(), "QT_QPA_PLATFORM=offscreen"},
                   workDirectory)
    {
        const std::string ready = AwaitLine("ready ");
        if (!ready.empty()) {
            std::size_t end = 0;
            frame_ = static_cast<HWND>(std::stoul(ready.substr(6), &end, 16));
            edit_ = static_cast<HWND>(std::stoul(ready.substr(6 + end), nullptr, 16));
        }
    }

    // Ends the copy as a session would, with SIGTERM; one that does not end
    // within 5 s is killed by the process's own destructor.
    ~PeerCopy()
    {
        if (process_.Pid() > 0) {
            kill(process_.Pid(), SIGTERM);
            process_.RestOfOutput(5000ms);
        }
    }

    bool Ready() const { return frame_ != NULLHANDLE; }
    pid_t Pid() const { return process_.Pid(); }
    HWND Frame() const { return frame_; }
    HWND EditWindow() const { return edit_; }
    bool Alive() const { return process_.Alive(); }

    std::vector<std::string> LinesThrough(const std::string& prefix, std::chrono::milliseconds limit = 5000ms)
    {
        return process_.LinesThrough(prefix, limit);
    }
    std::string AwaitLine(const std::string& prefix, std::chrono::milliseconds limit = 5000ms)
    {
        return process_.AwaitLine(prefix, limit);
    }

private:
    static std::vector<std::string> Arguments(const std::string& fileName, bool askBack)
    {
        std::vector<std::string> arguments{fileName};
        if (askBack) {
            arguments.push_back("--ask-back");
        }
        return arguments;
    }

    ReportingPeer process_;
    HWND frame_ = NULLHANDLE;
    HWND edit_ = NULLHANDLE;
};

}  // namespace peer_copy_detail

using peer_copy_detail::PeerCopy;
