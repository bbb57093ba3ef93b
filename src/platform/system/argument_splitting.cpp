// Arguments by the old C-runtime rules: the same text gives the same vector
// on every host, and no shell ever reads it.
#include <string>
#include <vector>

#include "platform/programs.h"

namespace {

// Splits a text into arguments and, in the other direction, writes one argument so that splitting
// restores it. Both sides count a run of backslashes before emitting it, because its meaning
// depends on whether a double quote follows. Nothing is kept between calls.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> PlatformSplitArguments(PCSZ text)
{
    std::vector<std::string> arguments;
    if (text == nullptr) {
        return arguments;
    }
    const std::string_view rest(text);
    std::size_t i = 0;
    while (true) {
        while (i < rest.size() && IsBlank(rest[i])) {
            ++i;
        }
        if (i >= rest.size()) {
            return arguments;
        }
        std::string argument;
        bool quoted = false;
        // Quotes may open or close mid-argument, so a"b c"d is one argument, ab cd; an unclosed
        // quote runs to the end of the text.
        while (i < rest.size() && (quoted || !IsBlank(rest[i]))) {
            std::size_t backslashes = 0;
            while (i < rest.size() && rest[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < rest.size() && rest[i] == '"') {
                // Three backslashes and a quote give 3 / 2 = 1 backslash and a literal quote; two
                // give one backslash and toggle grouping.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(backslashes, '\\');
            // Tested again because the backslash run may have reached the end or an unquoted
            // blank, which must end the argument.
            if (i < rest.size() && (quoted || !IsBlank(rest[i]))) {
                argument += rest[i];
                ++i;
            }
        }
        // Pushed even when empty, so "" yields an empty argument.
        arguments.push_back(std::move(argument));
    }
}

std::string PlatformQuoteArgument(const std::string& argument)
{
    // An empty argument needs quotes or it would vanish when split.
    const bool plain = !argument.empty() &&
                       argument.find_first_of(" \t\"") == std::string::npos;
    if (plain) {
        return argument;
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // One backslash before a quote becomes 1 * 2 + 1 = 3, which splits back to one and a
            // literal quote.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // Backslashes before the closing quote are doubled, so it still closes.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}
