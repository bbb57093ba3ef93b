/*
 * Fetches a manual page by running the system's `man` as a child process and reading its standard
 * output through a pipe. ManualPageText drives the steps: RunMan spawns the child with the
 * environment ManEnvironment builds, collects the output and checks the exit status, then
 * PlainText cleans the result. A failed step ends in an empty optional, so callers cannot tell a
 * missing page from a `man` that would not start. The calling thread blocks until the child has
 * finished.
 */
#include "platform/help/manual_page.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace layer {
namespace {

// A programmer asks about functions and calls before commands.
constexpr char kSectionOrder[] = "3:2:3p:1:8:5:7:4:6:9";
// A complete "NAME=value" entry, since it is pushed into the child's environment as it stands.
constexpr char kPageWidth[] = "MANWIDTH=80";

// A substring test on the locale's name: "ja_JP.UTF-8" passes, "C" and a null pointer do not.
bool NamesUtf8(const char* value)
{
    if (value == nullptr) {
        return false;
    }
    const std::string_view v(value);
    return v.find("UTF-8") != std::string_view::npos || v.find("utf8") != std::string_view::npos ||
           v.find("utf-8") != std::string_view::npos;
}

// The caller's environment, with the pager and width fixed, and a UTF-8
// locale when the caller's is not one, so the page arrives as UTF-8.
std::vector<std::string> ManEnvironment()
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view e(*entry);
        // Inherited entries are dropped first so that no name occurs twice once the replacements
        // are appended. MAN_KEEP_FORMATTING is not put back, as it makes `man` keep its formatting
        // in piped output.
        if (e.starts_with("MANPAGER=") || e.starts_with("PAGER=") || e.starts_with("MANWIDTH=") ||
            e.starts_with("MAN_KEEP_FORMATTING=") || e.starts_with("LC_ALL=")) {
            continue;
        }
        variables.emplace_back(e);
    }
    variables.emplace_back("MANPAGER=cat");
    variables.emplace_back("PAGER=cat");
    variables.emplace_back(kPageWidth);
    const char* all = std::getenv("LC_ALL");
    const char* type = std::getenv("LC_CTYPE");
    const char* lang = std::getenv("LANG");
    // The usual locale precedence, with an empty LC_ALL or LC_CTYPE counting as unset. LC_ALL=C
    // beside LANG=ja_JP.UTF-8 therefore picks "C", and the child gets C.UTF-8.
    const char* effective = all && *all ? all : (type && *type ? type : lang);
    variables.push_back(NamesUtf8(effective) ? std::string("LC_ALL=") + effective : "LC_ALL=C.UTF-8");
    return variables;
}

// What `man` prints on its standard output, or none when it fails.
std::optional<std::string> RunMan(const std::string& topic)
{
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 copy on its standard output
    // does not inherit the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The "--" makes a topic that starts with a dash a page name, not an option.
    std::vector<std::string> arguments = {"man", "-S", kSectionOrder, "--", topic};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // These pointers lead into the strings of `arguments`, which must stay unchanged until the
        // spawn.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = ManEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "man", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would never report end of file and the loop below
    // would hang.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char chunk[8192];
        for (;;) {
            const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
            if (n > 0) {
                output.append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    // Waits only after the pipe is drained: a child blocked on a full pipe would never exit.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) {
        return std::nullopt;
    }
    return output;
}

// Drops "x BACKSPACE y" overstrikes (keeping y) and ESC [ ... letter
// sequences, which some set-ups leave in piped output.
std::string PlainText(const std::string& raw)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const char c = raw[k];
        if (c == '\b') {
            if (!text.empty()) {
                // Drop the whole character before the backspace.
                do {
                    text.pop_back();
                } while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80);
            }
            continue;
        }
        if (c == '\x1b' && k + 1 < raw.size() && raw[k + 1] == '[') {
            // Skips to the sequence's final byte, and the loop's own increment passes it: in ESC [
            // 1 m the "m" ends it. An unfinished sequence swallows the rest of the text.
            k += 2;
            while (k < raw.size() && !(raw[k] >= '@' && raw[k] <= '~')) {
                ++k;
            }
            continue;
        }
        text.push_back(c);
    }
    // Invalid UTF-8 becomes the replacement character rather than vanishing.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

}  // namespace

std::optional<std::string> ManualPageText(const std::string& topic)
{
    if (topic.empty()) {
        return std::nullopt;
    }
    auto raw = RunMan(topic);
    if (!raw) {
        return std::nullopt;
    }
    return PlainText(*raw);
}

}  // namespace layer
