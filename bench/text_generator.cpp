/*
 * Writes a reproducible pseudo-random text: one generator, seeded with a constant, drives each
 * choice, so runs with the same standard library and size give the same bytes. The writing loop
 * has a line built in a reused string, adds the line end and counts bytes until the size is
 * reached. Adding, removing or reordering a draw changes all the text after it.
 */
#include "text_generator.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string_view>

namespace {

constexpr std::string_view kWords[] = {
    "int", "return", "if", "else", "for", "while", "static", "const", "char", "line",
    "count", "index", "buffer", "=", "+", "(", ")", "{", "}", ";", "0", "1", "255", "->",
};

class LineMaker {
public:
    explicit LineMaker(std::uint32_t seed) : random_(seed) {}

    void Next(std::string* line)
    {
        line->clear();
        // Of 200 equally likely kinds, 0-19 give an empty line (10%), 20-119 program text (50%),
        // 120-198 ordinary Japanese (39.5%) and 199 an overlong line (0.5%).
        const int kind = Pick(0, 199);
        if (kind < 20) {
            return;  // empty
        }
        if (kind == 199) {
            Japanese(line, Pick(300, 2000));  // longer than a line may be
        } else if (kind < 120) {
            Program(line);
        } else {
            Japanese(line, Pick(10, 120));
        }
    }

private:
    // Both ends are included, so a table index needs size - 1 as its high end.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // 0x7F is no second byte.
    char SecondByte(int low, int high)
    {
        const int b = Pick(low, high);
        return static_cast<char>(b == 0x7F ? 0x80 : b);
    }

    void Program(std::string* line)
    {
        line->append(static_cast<std::size_t>(4 * Pick(0, 3)), ' ');
        const int words = Pick(1, 10);
        for (int i = 0; i < words; ++i) {
            line->append(kWords[static_cast<std::size_t>(Pick(0, std::size(kWords) - 1))]);
            line->push_back(' ');
        }
    }

    // Hiragana, katakana and kanji, with ASCII runs between them.
    void Japanese(std::string* line, int length)
    {
        // The length is a minimum in bytes: characters are added whole, so a line may run up to 6
        // bytes over.
        while (static_cast<int>(line->size()) < length) {
            const int what = Pick(0, 9);
            if (what < 4) {
                line->push_back('\x82');
                line->push_back(static_cast<char>(Pick(0x9F, 0xF1)));
            } else if (what < 6) {
                line->push_back('\x83');
                line->push_back(SecondByte(0x40, 0x96));
            } else if (what < 9) {
                line->push_back(static_cast<char>(Pick(0x88, 0x9F)));
                line->push_back(SecondByte(0x40, 0xFB));
            } else {
                line->append("abc 12 ");
            }
        }
    }

    std::mt19937 random_;
};

}  // namespace

bool GenerateText(const std::string& path, std::uint64_t bytes)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!out) {
        return false;
    }
    LineMaker maker(20240601);
    std::string line;
    std::uint64_t written = 0;
    // One byte is kept for the closing 0x1A; a size of 0 or 1 gives that byte alone. The last line
    // is never cut, so the file may exceed the size.
    while (written + 1 < bytes) {
        maker.Next(&line);
        line.append("\r\n");
        if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size()) {
            return false;
        }
        written += line.size();
    }
    return std::fputc('\x1A', out.get()) != EOF;
}
