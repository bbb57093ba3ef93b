/*
 * Looks up the word under the cursor and starts the help viewer on it. The word leads to the index
 * file, the file's bytes to a command, and command and word together to the argument block for the
 * viewer. Each step yields an empty optional on failure, which passes down the chain to one test
 * before anything is started.
 */
#include "search/keyword_help.h"

#include <string>
#include <string_view>

#include "core/directories.h"
#include "core/editor_state.h"
#include "core/whole_file.h"
#include "platform/dos.h"
#include "platform/programs.h"
#include "platform/search_path.h"
#include "platform/win.h"
#include "search/keyword_index.h"
#include "search/word_at_cursor.h"
#include "store/line_buffer.h"
#include "view/view_geometry.h"

namespace {

constexpr char kShelfVariable[] = "BOOKSHELF";
constexpr char kViewer[] = "VIEW.EXE";
constexpr ULONG kPathRoom = 4096 + 1;

// Where the index lies: along BOOKSHELF when it is set, else beside the
// program, where the editor's own index is installed.
std::optional<std::string> IndexPath()
{
    const std::string& name = g_editor.flags.keywordIndexName;
    PCSZ shelf = nullptr;
    if (DosScanEnv(kShelfVariable, &shelf) == NO_ERROR && shelf != nullptr) {
        std::string found(kPathRoom, '\0');
        // Once BOOKSHELF is set, a failed search ends the lookup; the program's directory is not
        // tried as well.
        if (DosSearchPath(SEARCH_PATH, shelf, name.c_str(), found.data(), kPathRoom) != NO_ERROR) {
            return std::nullopt;
        }
        // The buffer was made at full size, so it is cut at the NUL that ends the path.
        found.resize(found.find('\0'));
        return found;
    }
    std::string beside = ProgramDirPath(name);
    return IsNormalFile(beside) ? std::optional<std::string>(beside) : std::nullopt;
}

// The viewer's argument block: the command's first token as the program's
// name, the rest of the command, then the word as one argument of its own.
std::string ArgumentBlock(const std::string& command, const std::string& word)
{
    std::string name;
    std::string rest = command;
    // With the command "view man " and the word "printf", name is "view" and rest "man ", whose
    // trailing blank separates the word. A command that begins with a blank leaves the name empty
    // and is kept whole as rest.
    if (!command.empty() && command.front() != ' ') {
        const std::size_t blank = command.find(' ');
        name = command.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : command.substr(blank + 1);
    }
    std::string block = name;
    block += '\0';
    block += rest + PlatformQuoteArgument(word);
    block += '\0';
    // DosExecPgm expects the arguments to end in two NUL bytes.
    block += '\0';
    return block;
}

}  // namespace

void KeywordHelp()
{
    const LineBuffer* buffer = g_editor.text.buffer;
    if (buffer == nullptr) {
        return;
    }
    const std::string_view line(buffer->data, buffer->length);
    const auto bounds = WordAtCursor(line, static_cast<std::size_t>(CursorBytePosition()));
    if (!bounds) {
        return;
    }
    const std::string word(line.substr(bounds->start, bounds->end - bounds->start));
    const auto path = IndexPath();
    const auto data = path ? ReadWholeFile(*path) : std::nullopt;
    const auto command = data ? FindKeywordCommandIn(*data, word) : std::nullopt;
    if (!command) {
        return;
    }
    const std::string block = ArgumentBlock(*command, word);
    char failedModule[100] = {};
    RESULTCODES result{};
    // The program run is kViewer whatever name the command gives, since that name only fills the
    // first part of the block.
    DosExecPgm(failedModule, sizeof failedModule, EXEC_ASYNC, block.data(), nullptr, &result, kViewer);
    WinSetFocus(HWND_DESKTOP, g_editor.windows.edit);
}
