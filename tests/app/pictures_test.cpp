// The picture the README opens with: the real editor, offscreen, on a
// Japanese C source of ours, with line numbers and the toolbar shown.  It
// is kept as a test artefact with the dialog pictures the other tests
// save; scripts/make_pictures.sh copies them into docs/ and the help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "running_editor.h"
#include "app/settings_file.h"
#include "core/editor_state.h"
#include "platform/cp932.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

// The fixture as CP932 bytes with CR LF line ends.
std::string SampleSource()
{
    std::ifstream in(fs::path(TESSERA_TEST_DATA) / "pictures" / "sample.c", std::ios::binary);
    const std::string utf8{std::istreambuf_iterator<char>(in), {}};
    std::string crlf;
    for (const char c : utf8) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return cp932::FromUtf8(crlf);
}

void Put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

class Pictures : public RunningEditor {};

TEST_F(Pictures, TheEditorOnAJapaneseCSource)
{
    const std::string source = SampleSource();
    ASSERT_GT(source.size(), 200u);
    // The settings of the picture: 720 x 480, line numbers and toolbar on.
    std::vector<unsigned char> settings(kSettingsFileSize, 0);
    settings[0] = 56;
    Put32(settings, 68 + 4, 480);
    Put32(settings, 68 + 8, 720);
    Put32(settings, 104, SwitchesToBits(EditorFlags{}) | (1u << 2) | (1u << 3));
    std::ofstream(scratch_ / "TQE.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(settings.data()), static_cast<std::streamsize>(settings.size()));
    // The toolbar's pictures, as beside the installed program.
    for (const auto& entry : fs::directory_iterator(BuildDirectory())) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".bmp" || extension == ".ico") {
            fs::copy_file(entry.path(), scratch_ / entry.path().filename());
        }
    }
    ASSERT_TRUE(StartOnFile("sample.c", source));
    PlaceCursor(6, 30);
    WinInvalidateRect(g_editor.windows.frame, nullptr, TRUE);
    Settle();

    const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, true);
    ASSERT_GT(image.width, 600);
    int inked = 0;
    for (const std::uint32_t pixel : image.pixels) {
        inked += (pixel & 0xFFFFFF) != 0xFFFFFF;
    }
    EXPECT_GT(inked, image.width * 20) << "the text is drawn";

    const fs::path picture = fs::path(TESSERA_TEST_OUTPUT) / "editor.png";
    fs::create_directories(picture.parent_path());
    ASSERT_TRUE(testhooks::SaveWindowPicture(g_editor.windows.frame, picture.c_str()));
    EXPECT_GT(fs::file_size(picture), 1000u);
}

}  // namespace
