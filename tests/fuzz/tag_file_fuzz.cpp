// Feeds arbitrary bytes to the readers behind the tag jump: the first line
// of the input is a cursor line and a name to look up, the rest a tag file
// and a keyword index.  Every place found must name a file of the made-up
// file system and lie at a line and column that are not negative.
#include <cstdint>
#include <string>
#include <string_view>

#include "search/keyword_index.h"
#include "search/tag_file.h"
#include "search/tag_jump_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    // Copies of exactly their lengths, so a read past either end is caught.
    const std::string line = input.substr(0, std::min<std::size_t>(lineEnd, 255));
    const std::string rest = lineEnd < input.size() ? input.substr(lineEnd + 1) : std::string();

    TagJumpSurroundings around;
    around.fileDirectory = "/src/";
    around.startDirectory = "/start";
    around.editedFileName = "/src/main.c";
    around.variable = [&](std::string_view name) -> std::optional<std::string> {
        return name == "INCLUDE" && line.size() % 2 == 0 ? std::optional<std::string>("/inc:/more") : std::nullopt;
    };
    // Every other path length exists, so both ways through each rule run.
    around.isFile = [](const std::string& path) { return path.size() % 2 == 1; };
    if (auto place = TagJumpTarget(line, around)) {
        if (place->line < 0 || place->column < 0 || !around.isFile(place->path)) {
            __builtin_trap();
        }
    }
    if (auto entry = FindTagIn(rest, line)) {
        if (entry->fileName.empty() || entry->fileName.size() > 255) {
            __builtin_trap();
        }
    }
    if (auto command = FindKeywordCommandIn(rest, line)) {
        if (command->empty() || command->find('~') != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
