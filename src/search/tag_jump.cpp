/*
 * Carries out two commands that open a file at a place worked out from the cursor line. TagJump
 * lets the line itself name the place, while FunctionReference takes a name from it and finds the
 * place in the tag file. Both finish in OpenAt with lines counted from 0, and return without doing
 * anything more as soon as one step yields nothing.
 */
#include "search/tag_jump.h"

#include <string>
#include <string_view>

#include "core/directories.h"
#include "core/editor_state.h"
#include "core/whole_file.h"
#include "platform/dos.h"
#include "search/open_at.h"
#include "search/tag_file.h"
#include "search/tag_jump_line.h"
#include "search/word_at_cursor.h"
#include "store/line_buffer.h"
#include "view/view_geometry.h"

namespace {

// The view points into the live line buffer, so it holds only while that buffer is unchanged.
std::string_view CursorLine()
{
    const LineBuffer* buffer = g_editor.text.buffer;
    return buffer != nullptr ? std::string_view(buffer->data, buffer->length) : std::string_view();
}

// DosScanEnv needs a NUL-ended name, hence the copy. A variable set to nothing gives an empty
// string, not an absent one, and IncludeDirectories treats the two differently.
std::optional<std::string> Variable(std::string_view name)
{
    PCSZ value = nullptr;
    if (DosScanEnv(std::string(name).c_str(), &value) != NO_ERROR || value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// Hands the line readers their directories, variables and file test, so that they need no access
// to the editor state.
TagJumpSurroundings EditorSurroundings()
{
    TagJumpSurroundings around;
    around.fileDirectory = g_editor.paths.fileDirectory;
    around.startDirectory = g_editor.paths.startDirectory;
    around.editedFileName = g_editor.paths.currentFileName;
    around.variable = Variable;
    around.isFile = IsNormalFile;
    return around;
}

// The tag file beside the edited file (or in the current directory when the
// text has no directory).
std::string TagFilePath()
{
    return g_editor.paths.fileDirectory.empty() ? std::string(kTagFileName)
                                                : JoinPath(g_editor.paths.fileDirectory, kTagFileName);
}

// The function name at the cursor: from the start of the word there (or
// just after the delimiter the cursor stands on) to the first '(' or blank.
std::string NameAtCursor(std::string_view line)
{
    const std::size_t p = static_cast<std::size_t>(CursorBytePosition());
    std::size_t start = 0;
    // In "x = foo(a)" with the cursor on the blank at 3, the name starts at 4 and ends before the
    // '(' at 7: "foo". When there is neither a delimiter nor a word at the cursor, start stays 0
    // and the name is read from the line's beginning.
    if (DelimiterAt(line, p)) {
        start = p + 1;
    } else if (auto word = WordAtCursor(line, p)) {
        start = word->start;
    }
    // A delimiter as the last byte puts start at the line's end, where no name can follow.
    if (start >= line.size()) {
        return {};
    }
    const std::size_t end = std::min(line.find_first_of("( ", start), line.size());
    return std::string(line.substr(start, end - start));
}

}  // namespace

void TagJump()
{
    const std::string_view line = CursorLine();
    if (line.empty()) {
        return;
    }
    if (auto place = TagJumpTarget(line, EditorSurroundings())) {
        OpenAt(place->path, place->line, place->column);
    }
}

void FunctionReference()
{
    const std::string_view line = CursorLine();
    if (line.empty()) {
        return;
    }
    const std::string name = NameAtCursor(line);
    if (name.empty()) {
        return;
    }
    const auto tags = ReadWholeFile(TagFilePath());
    if (!tags) {
        return;
    }
    const auto entry = FindTagIn(*tags, name);
    if (!entry) {
        return;
    }
    // A bare file name is taken from the start directory, although the tag file was looked for
    // beside the edited file. A name with a separator is used as it stands.
    const std::string path = entry->fileName.find(PATH_SEPARATOR) != std::string::npos
                                 ? entry->fileName
                                 : JoinPath(g_editor.paths.startDirectory, entry->fileName);
    OpenAt(path, entry->line > 0 ? entry->line - 1 : 0, 0);
}
