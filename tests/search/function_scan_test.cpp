// The function list's scan: which lines start a C function definition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/function_scan.h"

namespace {

// Hands texts held in memory to ScanFunctionDefinitions through the ScannedLines interface and
// collects the line numbers it reports, counted from 0. The scan calls back for each definition,
// and the callback's result decides whether it goes on: Definitions answers true throughout to get
// the full list, the last test answers false to cut it short.
class VectorLines : public ScannedLines {
public:
    explicit VectorLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::int32_t Count() const override { return static_cast<std::int32_t>(lines_.size()); }
    // The view points into lines_, so it is good only while this object lives. The temporaries
    // passed to the scan below last until the call returns.
    std::string_view Line(std::int32_t i) const override { return lines_[static_cast<std::size_t>(i)]; }
    // The search includes the line `from` itself and gives -1 when nothing is found, also when
    // `from` is already at the end. A negative `from` is not allowed.
    std::int32_t NextLineWith(std::int32_t from, char byte) const override
    {
        for (std::int32_t i = from; i < Count(); ++i) {
            if (Line(i).find(byte) != std::string_view::npos) {
                return i;
            }
        }
        return -1;
    }

private:
    std::vector<std::string> lines_;
};

std::vector<std::int32_t> Definitions(std::vector<std::string> lines)
{
    std::vector<std::int32_t> found;
    ScanFunctionDefinitions(VectorLines(std::move(lines)), [&](std::int32_t line) {
        found.push_back(line);
        return true;
    });
    return found;
}

TEST(FunctionScan, FindsDefinitionsAndSkipsWhatOnlyLooksLikeThem)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::int32_t> found;
    };
    const Case cases[] = {
        {"brace on the next line", {"int main(int argc, char *argv[])", "{", "}"}, {0}},
        {"a prototype", {"int f(void);", "int g(void);"}, {}},
        {"parameters over several lines", {"static int f(int a,", "             int b)", "{"}, {0}},
        {"comments and empty lines before the brace",
         {"int f(void) // one", "", "/* two", " still */", "  {", "}"},
         {0}},
        {"keywords are no names",
         {"if (x) {", "while(x) {", "for (;;) {", "switch (c) {", "#if defined(X)", "{", "If (x) {"},
         {}},
        {"the asterisk belongs to the name", {"int *f(void) {", "int * g(void) {"}, {1}},
        {"the first right parenthesis is taken", {"foo(a, (b)) {"}, {}},
        {"an operator before the parenthesis", {"x = (a) {"}, {}},
        {"a slash that opens no comment", {"int f(void) / {"}, {}},
        {"a text that ends first", {"int f(void)", "", "/* open"}, {}},
        {"several in order", {"a(x)", "{", "}", "b(y) {", "}"}, {0, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Definitions(c.lines), c.found) << c.name;
    }
}

TEST(FunctionScan, StopsWhenTheCallerSaysSo)
{
    std::vector<std::int32_t> found;
    ScanFunctionDefinitions(VectorLines({"a() {", "b() {", "c() {"}), [&](std::int32_t line) {
        found.push_back(line);
        return found.size() < 2;
    });
    EXPECT_EQ(found, (std::vector<std::int32_t>{0, 1}));
}

}  // namespace
