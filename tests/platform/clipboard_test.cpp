// The clipboard as the editor uses it: CP932 text with CR LF handed over in a
// shared object, Unicode with LF on the host's side, and text from another
// program taken back without silent changes.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/shared_memory.h"
#include "platform/testing/test_hooks_clipboard.h"
#include "window_system_fixture.h"

namespace {

class Clipboard : public WindowSystemTest {
protected:
    // A giveable object holding `text` and its terminating zero.
    static std::uintptr_t GiveableText(const std::string& text)
    {
        void* object = nullptr;
        EXPECT_EQ(DosAllocSharedMem(&object, nullptr, static_cast<ULONG>(text.size() + 1),
                                    PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE),
                  NO_ERROR);
        std::memcpy(object, text.c_str(), text.size() + 1);
        return reinterpret_cast<std::uintptr_t>(object);
    }

    // The clipboard's text as the editor reads it, or "<none>".
    std::string Query()
    {
        EXPECT_TRUE(WinOpenClipbrd(hab_));
        const std::uintptr_t data = WinQueryClipbrdData(hab_, CF_TEXT);
        std::string text = data ? std::string(reinterpret_cast<const char*>(data)) : "<none>";
        WinCloseClipbrd(hab_);
        return text;
    }
};

TEST_F(Clipboard, OpeningTwiceInOneProcessIsRefused)
{
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    EXPECT_FALSE(WinOpenClipbrd(hab_));
    EXPECT_TRUE(WinCloseClipbrd(hab_));
    EXPECT_FALSE(WinCloseClipbrd(hab_));
    EXPECT_TRUE(WinOpenClipbrd(hab_));
    WinCloseClipbrd(hab_);
}

TEST_F(Clipboard, SettingNeedsAnOpenClipboardAndAGiveableObject)
{
    const std::uintptr_t text = GiveableText("abc");
    EXPECT_FALSE(WinSetClipbrdData(hab_, text, CF_TEXT, CFI_POINTER)) << "not open";
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    char local[] = "abc";
    EXPECT_FALSE(WinSetClipbrdData(hab_, reinterpret_cast<std::uintptr_t>(local), CF_TEXT,
                                   CFI_POINTER));
    EXPECT_TRUE(WinSetClipbrdData(hab_, text, CF_TEXT, CFI_POINTER));
    WinCloseClipbrd(hab_);
    EXPECT_NE(DosGetSharedMem(reinterpret_cast<void*>(text), 0), NO_ERROR)
        << "the object was given away and freed";
}

TEST_F(Clipboard, CP932TextGoesOverAsUnicodeWithLFAndComesBackTheSame)
{
    // "日本語" and a half-width katakana "ｱ", lines joined by CR LF.
    const std::string cp932 = "\x93\xfa\x96\x7b\x8c\xea\r\n\xb1" "b\r\n\r\nlast";
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    ASSERT_TRUE(WinSetClipbrdData(hab_, GiveableText(cp932), CF_TEXT, CFI_POINTER));
    WinCloseClipbrd(hab_);
    EXPECT_EQ(testhooks::HostClipboardText(), "日本語\nｱb\n\nlast");
    ULONG info = 0;
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab_, CF_TEXT, &info));
    EXPECT_EQ(info, CFI_POINTER);
    EXPECT_EQ(Query(), cp932);
    EXPECT_FALSE(ClipboardTextHadSubstitutes());
}

TEST_F(Clipboard, TextFromAnotherProgramHasEveryLineEndMadeCRLF)
{
    struct Case {
        const char* host;
        const char* editor;
    };
    const Case cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\n\rb", "a\r\nb"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"a\r\rb", "a\r\n\r\nb"},
    };
    for (const Case& c : cases) {
        testhooks::SetHostClipboardText(c.host);
        EXPECT_EQ(Query(), c.editor) << "host text " << testing::PrintToString(std::string(c.host));
    }
}

TEST_F(Clipboard, CharactersCP932CannotExpressBecomeAVisibleSubstituteAndAreReported)
{
    testhooks::SetHostClipboardText("日本");
    EXPECT_EQ(Query(), "\x93\xfa\x96\x7b");
    EXPECT_FALSE(ClipboardTextHadSubstitutes());

    // An emoji and a Hangul syllable have no CP932 form; é neither (no
    // look-alike is put in its place).
    testhooks::SetHostClipboardText("a😀b한é");
    EXPECT_EQ(Query(), "a\x81\x45" "b\x81\x45\x81\x45");
    EXPECT_TRUE(ClipboardTextHadSubstitutes());
}

// The editor's own form goes over beside the text and comes back byte for
// byte; text another program put there has none.
TEST_F(Clipboard, TheEditorsOwnFormKeepsEveryByteBesideTheText)
{
    const std::string bytes("\x87\x54\xfa\x4a\x80y\0z\r\n\x82", 11);
    const auto count = static_cast<ULONG>(bytes.size());
    void* own = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&own, nullptr, sizeof count + count,
                                PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE),
              NO_ERROR);
    std::memcpy(own, &count, sizeof count);
    std::memcpy(static_cast<char*>(own) + sizeof count, bytes.data(), count);

    ASSERT_TRUE(WinOpenClipbrd(hab_));
    ASSERT_TRUE(WinSetClipbrdData(hab_, GiveableText("text"), CF_TEXT, CFI_POINTER));
    ASSERT_TRUE(WinSetClipbrdData(hab_, reinterpret_cast<std::uintptr_t>(own), CF_CP932BYTES,
                                  CFI_POINTER));
    WinCloseClipbrd(hab_);
    EXPECT_EQ(testhooks::HostClipboardText(), "text") << "the text stays for other programs";
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab_, CF_CP932BYTES, nullptr));

    ASSERT_TRUE(WinOpenClipbrd(hab_));
    const std::uintptr_t data = WinQueryClipbrdData(hab_, CF_CP932BYTES);
    ASSERT_NE(data, 0u);
    ULONG got = 0;
    std::memcpy(&got, reinterpret_cast<const void*>(data), sizeof got);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) + sizeof got, got), bytes);
    // A count larger than the object is refused.
    void* bad = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&bad, nullptr, sizeof count + 1,
                                PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE),
              NO_ERROR);
    std::memcpy(bad, &count, sizeof count);
    EXPECT_FALSE(WinSetClipbrdData(hab_, reinterpret_cast<std::uintptr_t>(bad), CF_CP932BYTES,
                                   CFI_POINTER));
    WinCloseClipbrd(hab_);

    testhooks::SetHostClipboardText("other");
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab_, CF_CP932BYTES, nullptr));
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    EXPECT_EQ(WinQueryClipbrdData(hab_, CF_CP932BYTES), 0u);
    WinCloseClipbrd(hab_);
}

TEST_F(Clipboard, AnEmptyClipboardHasNoText)
{
    testhooks::ClearHostClipboard();
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab_, CF_TEXT, nullptr));
    EXPECT_EQ(Query(), "<none>");
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    EXPECT_EQ(WinQueryClipbrdData(hab_, 2), 0u) << "only text is offered";
    WinCloseClipbrd(hab_);
}

}  // namespace
