// Kill during save: the real editor (tqe_save_peer) opens a 100 MB file,
// changes it and saves, and is killed with SIGKILL at a random moment of the
// save, 50 times.  The file is always the old text or the new one, byte for
// byte; what a killed save leaves is named "doc.txt.tqe-save-PID-N" after
// a killed process, and a later save removes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../platform/reporting_peer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 50;
constexpr std::size_t kFileBytes = std::size_t{100} << 20;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor on `file`; it reports "saving" and "saved".
struct Peer : ReportingPeer {
    explicit Peer(const fs::path& file) : ReportingPeer("tqe_save_peer", {file.string()}) {}
    // The next line the peer reports, or "" when it ended.
    std::string Line() { return AwaitLine("", std::chrono::minutes(5)); }
};

// The one kind of name other than the file that a killed save may leave
// behind: a new file named after the process that wrote it.
bool IsLeftoverOfOneOf(const std::string& name, const std::set<pid_t>& pids)
{
    std::smatch match;
    return std::regex_match(name, match, std::regex("doc\\.txt\\.tqe-save-([0-9]+)-[0-9]+")) &&
           pids.count(static_cast<pid_t>(std::stol(match[1].str()))) == 1;
}

TEST(KillDuringSave, TheFileIsAlwaysTheOldOrTheNewTextAndLeftoversAreNamedAndRemoved)
{
    char base[] = "/tmp/tqe-kill-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const fs::path dir = base;
    const fs::path file = dir / "doc.txt";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    {
        // Already in the saved form, so an unchanged line saves as it was.
        std::ofstream out(file, std::ios::binary);
        char line[64];
        for (std::size_t written = 0, i = 0; written < kFileBytes; ++i) {
            const int n = std::snprintf(line, sizeof line, "A line %09zu of the text to save 日本語\r\n", i);
            out.write(line, n);
            written += static_cast<std::size_t>(n);
        }
        out.put('\x1A');
    }
    std::string current = Read(file);
    const auto flipped = [](std::string text) {
        text[0] = text[0] == 'A' ? 'B' : 'A';
        return text;
    };

    // One save to its end tells how long a save takes here.
    Clock::duration saveTime{};
    {
        Peer peer(file);
        ASSERT_EQ(peer.Line(), "saving");
        const auto start = Clock::now();
        ASSERT_EQ(peer.Line(), "saved");
        saveTime = Clock::now() - start;
        peer.Wait();
    }
    current = flipped(current);
    ASSERT_TRUE(Read(file) == current) << "the finished save wrote the new text";

    const unsigned seed = static_cast<unsigned>(std::random_device{}());
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 6 / 5);
    int keptOld = 0;
    int tookNew = 0;
    int leftovers = 0;
    std::set<pid_t> killed;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
        Peer peer(file);
        ASSERT_EQ(peer.Line(), "saving");
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(peer.Pid(), SIGKILL);
        peer.Wait();
        killed.insert(peer.Pid());

        const std::string now = Read(file);
        const std::string next = flipped(current);
        if (now == current) {
            ++keptOld;
        } else if (now == next) {
            ++tookNew;
            current = next;
        } else {
            FAIL() << "the file is neither the old nor the new text (" << now.size() << " bytes)";
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name == "doc.txt" || name == "config") {
                continue;
            }
            // An earlier one goes once a later save begins its new file.
            EXPECT_TRUE(IsLeftoverOfOneOf(name, killed)) << name;
            leftovers += IsLeftoverOfOneOf(name, killed);
        }
    }
    std::printf("kills: %d, old text kept: %d, new text in place: %d, leftovers named: %d\n", kKills,
                keptOld, tookNew, leftovers);

    Peer last(file);
    ASSERT_EQ(last.Line(), "saving");
    ASSERT_EQ(last.Line(), "saved");
    last.Wait();
    EXPECT_TRUE(Read(file) == flipped(current));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"config", "doc.txt"})) << "the leftovers were removed";
    fs::remove_all(dir);
}

}  // namespace
