// tqe-cmd: the command processor the pipe shell talks to.  It reads CP932
// lines ending in CR LF from its input, echoes each, runs it, and writes
// everything as CP932 with CR LF line ends, with a prompt (the current
// directory and ">") before every line.  EXIT or exit ends it; cd is its
// own; any other line runs as `/bin/sh -c line` with no input, its output
// and errors merged.  Variables set by one line do not reach the next.
//
//   tqe-cmd [/P]                  the pipe shell's command processor
//   tqe-cmd /c ARG...             runs the arguments as one command and ends
//   tqe-cmd --run [--hold] PROG ARG...   runs a program in a terminal; --hold
//                                 waits for Enter before the window closes
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"

extern char** environ;

namespace {

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Host text (UTF-8) out as CP932, each LF as CR LF.
void Say(std::string_view utf8)
{
    std::string out;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t lf = utf8.find('\n', start);
        const std::string_view line = utf8.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        out += cp932::FromUtf8(line);
        if (lf == std::string_view::npos) {
            break;
        }
        out += "\r\n";
        start = lf + 1;
    }
    WriteAll(1, out);
}

void Prompt()
{
    std::string cwd(4096, '\0');
    Say(getcwd(cwd.data(), cwd.size()) ? cwd.c_str() : "?");
    WriteAll(1, ">");
}

std::string ShellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            quoted.append("'\\''");
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

// Runs `line` through the shell, its output converted line by line as it
// comes.
int RunThroughShell(const std::string& line)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    std::string shell = "/bin/sh", dashC = "-c", command = line;
    char* argv[] = {shell.data(), dashC.data(), command.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (error != 0) {
        close(output[0]);
        Say(std::string("tqe-cmd: ") + std::strerror(error) + "\n");
        return 1;
    }
    std::string pending;
    char chunk[65536];
    while (true) {
        const ssize_t n = read(output[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        pending.append(chunk, static_cast<std::size_t>(n));
        // Whole lines go out at once, so a character is never split.
        const std::size_t last = pending.rfind('\n');
        if (last != std::string::npos) {
            Say(std::string_view(pending).substr(0, last + 1));
            pending.erase(0, last + 1);
        }
    }
    Say(pending);
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void ChangeDirectory(const std::string& rest)
{
    std::string target = rest;
    if (target.empty()) {
        const char* home = std::getenv("HOME");
        target = home ? home : "/";
    }
    if (chdir(target.c_str()) != 0) {
        Say("cd: " + target + ": " + std::strerror(errno) + "\n");
    }
}

std::string Trimmed(std::string text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Reads one line from the input, without its CR LF; false at the end.
bool ReadLine(std::string* line)
{
    line->clear();
    char c = 0;
    while (true) {
        const ssize_t n = read(0, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return !line->empty();
        }
        if (c == '\n') {
            break;
        }
        *line += c;
    }
    if (!line->empty() && line->back() == '\r') {
        line->pop_back();
    }
    return true;
}

int Interactive()
{
    Prompt();
    std::string bytes;
    while (ReadLine(&bytes)) {
        WriteAll(1, bytes);
        WriteAll(1, "\r\n");
        const std::string line = Trimmed(cp932::ToUtf8(bytes));
        if (line == "EXIT" || line == "exit") {
            return 0;
        }
        if (line == "cd" || line.starts_with("cd ") || line.starts_with("cd\t")) {
            ChangeDirectory(Trimmed(line.substr(2)));
        } else if (!line.empty()) {
            RunThroughShell(line);
        }
        Prompt();
    }
    return 0;
}

int RunProgram(int argc, char** argv, int first, bool hold)
{
    if (first >= argc) {
        return 2;
    }
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[first], nullptr, nullptr, argv + first, environ);
    int status = 0;
    if (error == 0) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        std::cerr << argv[first] << ": " << std::strerror(error) << "\n";
    }
    if (hold) {
        std::cout << "\nPress Enter to close this window." << std::flush;
        std::string ignored;
        std::getline(std::cin, ignored);
    }
    return error == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "/c") == 0) {
        // Each argument stays one word, whatever it holds.
        std::string line;
        for (int i = 2; i < argc; ++i) {
            if (!line.empty()) {
                line += ' ';
            }
            line += ShellQuoted(argv[i]);
        }
        return line.empty() ? 0 : RunThroughShell(line);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--run") == 0) {
        const bool hold = argc >= 3 && std::strcmp(argv[2], "--hold") == 0;
        return RunProgram(argc, argv, hold ? 3 : 2, hold);
    }
    return Interactive();
}
