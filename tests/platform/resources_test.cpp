#include "platform/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp932.h"
#include "platform/win.h"
#include "resources/resource_tables.h"

namespace {

class EditorTexts : public testing::Test {
protected:
    void SetUp() override { PlatformRegisterResources(EditorResources()); }

    static std::string String(ULONG id, LONG bufferLength = 256)
    {
        std::string buffer(static_cast<std::size_t>(bufferLength), '#');
        const LONG length = WinLoadString(0, 0, id, bufferLength, buffer.data());
        EXPECT_EQ(buffer[static_cast<std::size_t>(length)], '\0');
        return buffer.substr(0, static_cast<std::size_t>(length));
    }
};

TEST_F(EditorTexts, LoadAsCp932)
{
    EXPECT_EQ(String(9), "\x96\xB3\x91\xE8");  // untitled
    EXPECT_EQ(String(2), "Tessera");
    // Half-width katakana and an ASCII hyphen: single bytes.
    EXPECT_EQ(String(134), "\xB2\xDD\xC3\xDE\xDD\xC4\xD3-\xC4\xDE\x90\xD8\x8A\xB7");

    char message[256];
    EXPECT_EQ(WinLoadMessage(0, 0, 14, sizeof message, message), 32u);
    EXPECT_STREQ(message, "Cannot load Exit List processor.");
    EXPECT_EQ(WinLoadMessage(0, 0, 20, sizeof message, message), 26u);
    EXPECT_EQ(std::string(message), cp932::FromUtf8("メモリーが不足しています。"));
}

// A text in the tables that CP932 cannot hold exactly would show something
// else than was written; ids must be unique, or a later entry is never seen.
TEST_F(EditorTexts, EveryTextHasAnExactCp932FormAndAUniqueId)
{
    for (const auto& table : {StringTableTexts(), MessageTableTexts()}) {
        std::set<ULONG> ids;
        for (const ResourceText& text : table) {
            std::string bytes;
            EXPECT_TRUE(cp932::FromUtf8Exact(text.utf8, &bytes)) << text.id << " " << text.utf8;
            EXPECT_TRUE(ids.insert(text.id).second) << "duplicate id " << text.id;
        }
    }
}

TEST_F(EditorTexts, MessagesFiveToSevenDoNotExist)
{
    char message[256];
    for (ULONG id : {0u, 5u, 6u, 7u, 99u}) {
        EXPECT_EQ(WinLoadMessage(0, 0, id, sizeof message, message), 0u) << id;
    }
    EXPECT_EQ(String(11), "");   // the string table has no entry 11
    EXPECT_EQ(String(105), "");  // nor a name for an unregistered command
}

// The copy is cut to the buffer (which counts the terminator) and never ends
// in the middle of a double-byte character.
TEST(ResourceCut, StopsAtCharacterBoundary)
{
    static constexpr ResourceText strings[] = {{1, "ab\u7121\u984C"}, {2, "\uFF71\uFF72"}};
    PlatformRegisterResources({strings, 2, nullptr, 0});
    struct Case {
        ULONG id;
        LONG bufferLength;
        std::string text;
    };
    const Case cases[] = {
        {1, 7, "ab\x96\xB3\x91\xE8"},  // exactly fits
        {1, 6, "ab\x96\xB3"},           // room for 5: the second kanji is left out whole
        {1, 5, "ab\x96\xB3"},
        {1, 4, "ab"},                   // room for 3: not half of the first kanji
        {1, 1, ""},
        {2, 2, "\xB1"},                 // half-width katakana are single bytes
    };
    for (const Case& c : cases) {
        std::string buffer(16, '#');
        const LONG length = WinLoadString(0, 0, c.id, c.bufferLength, buffer.data());
        EXPECT_EQ(std::string(buffer.c_str()), c.text) << c.id << "/" << c.bufferLength;
        EXPECT_EQ(length, static_cast<LONG>(c.text.size())) << c.id << "/" << c.bufferLength;
    }
    char untouched = '#';
    EXPECT_EQ(WinLoadString(0, 0, 1, 0, &untouched), 0);
    EXPECT_EQ(untouched, '#');
}

}  // namespace
