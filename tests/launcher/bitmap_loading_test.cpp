// GETBITMAP on picture files of every depth and header form, as bitmaps,
// icons and bitmap arrays, with the decoded pixels compared; and a table of
// short, cut and hostile files that all answer 0.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/tqelib.h"
#include "platform/gpi.h"
#include "platform/testing/test_hooks_graphics.h"
#include "resources/pictures/bitmap_writer.h"

namespace {

using pictures::Header;
using pictures::Picture;

// 5 x 3, so every row needs padding at every depth; four colours.
Picture Sample()
{
    // Five different colours are too many for 1 bit per pixel, so this picture serves 4, 8 and 24
    // bits. A row of 5 pixels takes 3, 5 or 15 bytes there and is padded to 4, 8 or 16.
    return pictures::Drawn({"rgbwr", "wwbbk", "krgbw"},
                           {{'r', 0xFF0000}, {'g', 0x00FF00}, {'b', 0x0000FF}, {'w', 0xFFFFFF}, {'k', 0x000000}});
}

// Black and white only, so that it can be stored at 1 bit per pixel. Each row then uses 5 bits of
// its first byte and is padded to 4 bytes.
Picture TwoColours()
{
    return pictures::Drawn({"kwkwk", "wkwkw", "kkwww"}, {{'w', 0xFFFFFF}, {'k', 0x000000}});
}

class BitmapLoading : public testing::Test {
protected:
    void SetUp() override
    {
        // The presentation space is created on this memory device context and associated with it,
        // so the context has to come first here and go last in TearDown.
        dc_ = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
        const SIZEL one{1, 1};
        hps_ = GpiCreatePS(0, dc_, &one, PU_PELS | GPIA_ASSOC | GPIT_MICRO);
        ASSERT_NE(hps_, NULLHANDLE);
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir_ = std::filesystem::temp_directory_path() / ("tqe-bitmaps-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        GpiDestroyPS(hps_);
        DevCloseDC(dc_);
        std::filesystem::remove_all(dir_);
    }

    std::string Write(const std::string& bytes)
    {
        // Each call takes the next number, so no file of a test overwrites an earlier one: p0, p1,
        // p2.
        const std::string path = (dir_ / ("p" + std::to_string(count_++))).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The sizes are asserted first, because a failed ASSERT leaves this helper and so keeps the
    // loops from reading outside a bitmap of another size. It does not end the calling test.
    static void ExpectPixels(HBITMAP bitmap, const Picture& expected)
    {
        const testhooks::WindowImage image = testhooks::BitmapPixels(bitmap);
        ASSERT_EQ(image.width, expected.width);
        ASSERT_EQ(image.height, expected.height);
        for (int y = 0; y < expected.height; ++y) {
            for (int x = 0; x < expected.width; ++x) {
                // Only the low 24 bits hold the colour. The top byte is masked off, as the
                // expected pictures have nothing there.
                EXPECT_EQ(image.At(x, y) & 0xFFFFFF, expected.At(x, y)) << x << "," << y;
            }
        }
    }

    HDC dc_ = NULLHANDLE;
    HPS hps_ = NULLHANDLE;
    std::filesystem::path dir_;
    int count_ = 0;
};

TEST_F(BitmapLoading, EveryDepthAndFormDecodesToItsPixels)
{
    struct Case {
        const char* name;
        std::string file;
        Picture picture;
    };
    const Case cases[] = {
        {"1 bit, old header", pictures::BitmapFile(TwoColours(), 1, Header::Old), TwoColours()},
        {"1 bit, extended header", pictures::BitmapFile(TwoColours(), 1, Header::Extended), TwoColours()},
        {"4 bits, old header", pictures::BitmapFile(Sample(), 4, Header::Old), Sample()},
        {"4 bits, extended, colours used", pictures::BitmapFile(Sample(), 4, Header::Extended, true), Sample()},
        {"8 bits, old header", pictures::BitmapFile(Sample(), 8, Header::Old), Sample()},
        {"8 bits, extended, colours used", pictures::BitmapFile(Sample(), 8, Header::Extended, true), Sample()},
        {"24 bits, old header", pictures::BitmapFile(Sample(), 24, Header::Old), Sample()},
        {"24 bits, extended header", pictures::BitmapFile(Sample(), 24, Header::Extended), Sample()},
        {"colour icon", pictures::IconFile(Sample(), 4, Header::Old), Sample()},
        {"colour icon, extended headers", pictures::IconFile(Sample(), 8, Header::Extended), Sample()},
        {"bitmap array of an icon", pictures::IconArrayFile(Sample(), 4, Header::Old), Sample()},
        {"bitmap array of a bitmap", "BA" + std::string(12, '\0') + pictures::BitmapFile(Sample(), 24, Header::Old),
         Sample()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so the offset is patched in a copy.
        std::string file = c.file;
        // Only an array whose element is a plain bitmap needs this. Its 14-byte array header
        // pushes the bitmap along, and the offset field, at byte 10 of the bitmap, is then at byte
        // 24 of the file. An offset of 26, say, has to become 40.
        if (file.starts_with("BA") && file.substr(14, 2) == "BM") {
            // The element's bits offset counts from the start of the file.
            ULONG offset = 0;
            std::memcpy(&offset, file.data() + 14 + 10, 4);
            offset += 14;
            std::memcpy(file.data() + 14 + 10, &offset, 4);
        }
        const HBITMAP bitmap = GETBITMAP(Write(file).c_str(), hps_);
        ASSERT_NE(bitmap, NULLHANDLE);
        ExpectPixels(bitmap, c.picture);
        // Deleting must succeed too, which shows that the caller got a bitmap handle it owns.
        EXPECT_TRUE(GpiDeleteBitmap(bitmap));
    }
}

TEST_F(BitmapLoading, TheGeneratedPicturesLoad)
{
    std::string exe(4096, '\0');
    // readlink returns the length and writes no NUL, so the buffer is cut to the length returned.
    // Otherwise the path would carry the rest of the 4096 zero bytes.
    exe.resize(static_cast<std::size_t>(readlink("/proc/self/exe", exe.data(), exe.size())));
    const std::filesystem::path bin = std::filesystem::path(exe).parent_path();
    // The pictures are looked for beside the test program, not in the current directory, so the
    // test can be started from anywhere. Only their size is compared, not their pixels.
    for (const char* name : {"dflt.bmp", "keys.bmp", "search.bmp", "undo.bmp", "toolbar.ico"}) {
        SCOPED_TRACE(name);
        const HBITMAP bitmap = GETBITMAP((bin / name).c_str(), hps_);
        ASSERT_NE(bitmap, NULLHANDLE);
        const testhooks::WindowImage image = testhooks::BitmapPixels(bitmap);
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        GpiDeleteBitmap(bitmap);
    }
}

// Takes the file by value, so the good one stays whole for the next case. The bytes go in as they
// lie in memory: on a little-endian machine a width of 2 writes the low half of the value, and 16
// becomes 10 00. The caller keeps `at` + `width` inside the file.
std::string Patched(std::string file, std::size_t at, ULONG value, int width = 4)
{
    std::memcpy(file.data() + at, &value, static_cast<std::size_t>(width));
    return file;
}

TEST_F(BitmapLoading, BrokenFilesAnswerZero)
{
    const std::string good = pictures::BitmapFile(Sample(), 8, Header::Old);      // info at 14, table 768 bytes
    const std::string extended = pictures::BitmapFile(Sample(), 24, Header::Extended);
    const std::string icon = pictures::IconArrayFile(Sample(), 4, Header::Old);
    struct Case {
        const char* name;
        std::string file;
    };
    // Nearly every case spoils one thing in a file that is otherwise good. In both forms the bits
    // offset is at 10, the header size at 14 and the width at 18. The old header has 2-byte sizes
    // and its depth at 24; the extended one has 4-byte sizes, the height at 22 and the compression
    // at 30. The cut at 14 + 12 + 100 = 126 falls inside the colour table, which runs from 26 to
    // 794. The offset of size - 4 leaves 4 bytes where three rows of 8 are needed.
    const Case cases[] = {
        {"empty", ""},
        {"type only", "BM"},
        {"cut after 30 bytes", good.substr(0, 30)},
        {"cut in the colour table", good.substr(0, 14 + 12 + 100)},
        {"cut in the bits", good.substr(0, good.size() - 1)},
        {"bits offset past the end", Patched(good, 10, 0xFFFFFFF0)},
        {"bits offset leaving too few rows", Patched(good, 10, static_cast<ULONG>(good.size() - 4))},
        {"header size 0x7FFFFFFF", Patched(good, 14, 0x7FFFFFFF)},
        {"header size 13", Patched(good, 14, 13)},
        {"width 0", Patched(good, 18, 0, 2)},
        {"huge width", Patched(extended, 18, 0xFFFFFFFF)},
        {"huge height", Patched(extended, 22, 0x7FFFFFFF)},
        {"16 bits per pixel", Patched(good, 24, 16, 2)},
        {"compressed", Patched(extended, 30, 1)},
        {"pointer", "PT" + good.substr(2)},
        {"colour pointer", "CP" + good.substr(2)},
        {"other format", "GIF89a and more bytes here"},
        {"array cut after its header", icon.substr(0, 20)},
        {"array whose icon mask header is hostile", Patched(icon, 28, 0x41414141)},
        {"array whose colour bits run out", icon.substr(0, icon.size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handle is not deleted, since the only right answer is that there is none.
        EXPECT_EQ(GETBITMAP(Write(c.file).c_str(), hps_), NULLHANDLE);
    }
    EXPECT_EQ(GETBITMAP(nullptr, hps_), NULLHANDLE);
    EXPECT_EQ(GETBITMAP((dir_ / "missing.bmp").c_str(), hps_), NULLHANDLE);
    EXPECT_EQ(GETBITMAP(dir_.c_str(), hps_), NULLHANDLE);  // a directory
}

}  // namespace
