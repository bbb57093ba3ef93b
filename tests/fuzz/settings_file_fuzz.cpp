// Feeds arbitrary bytes to the TQE.INI reader over the record the editor
// starts with: the file written from what was read holds the bytes that
// arrived (text fields up to their NUL) and the defaults where none did, it
// reads back the same, and the frame position read is brought onto the
// screen.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/settings_file_format.h"

namespace {

StoredSettings Defaults()
{
    StoredSettings s;
    s.editorFont.usRecordLength = sizeof(FATTRS);
    std::memcpy(s.editorFont.szFacename, "IPAGothi", 8);
    s.editorFont.lMaxBaselineExt = 16;
    s.editorFont.lAveCharWidth = 8;
    s.framePosition = SWP{0, 500, 500, 0, 0, 0, 0, 0, 0};
    s.switches = 0x2F0;
    return s;
}

void Require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

// A text field holds its text, a NUL, and nothing but NULs after it.
void RequireNulEnded(const char* field, std::size_t size)
{
    const std::size_t length = strnlen(field, size);
    Require(length < size);
    for (std::size_t i = length; i < size; ++i) {
        Require(field[i] == '\0');
    }
}

constexpr std::size_t kFaceNameAt = 8;
constexpr std::size_t kFaceNameSize = 32;
constexpr std::size_t kTextAt = 56;
constexpr std::size_t kPositionAt = 68;
constexpr std::size_t kSwitchesAt = 104;

// Where the byte at `offset` of a text field stands after its NUL.
bool PastTheNul(const std::uint8_t* file, std::size_t size, std::size_t offset)
{
    for (const auto [at, length] : {std::pair{kFaceNameAt, kFaceNameSize}, std::pair{kTextAt, kSettingsTextSize}}) {
        if (offset >= at && offset < at + length) {
            if (offset == at + length - 1) {
                return true;  // the last byte is always the NUL
            }
            for (std::size_t i = at; i < offset && i < size; ++i) {
                if (file[i] == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<char> file(data, data + size);
    const StoredSettings defaults = Defaults();
    StoredSettings read = defaults;
    const SettingsBlocksRead blocks = ReadSettingsFileBytes(std::string_view(file.data(), file.size()), &read);
    Require(blocks.fontAndText == (size > 0));
    Require(blocks.position == (size > kPositionAt));
    Require(blocks.switches == (size > kSwitchesAt));
    RequireNulEnded(read.editorFont.szFacename, sizeof read.editorFont.szFacename);
    RequireNulEnded(read.text, sizeof read.text);

    const auto written = SettingsFileBytes(read);
    const auto untouched = SettingsFileBytes(defaults);
    for (std::size_t i = 0; i < kSettingsFileSize; ++i) {
        if (PastTheNul(data, size, i)) {
            Require(written[i] == 0);
        } else if (i < size) {
            Require(written[i] == data[i]);
        } else {
            Require(written[i] == untouched[i]);  // what did not arrive keeps the defaults
        }
    }

    // What was written reads back whole, over any record.
    StoredSettings again;
    std::memset(&again, 0xA5, sizeof again);
    const SettingsBlocksRead all = ReadSettingsFileBytes(
        std::string_view(reinterpret_cast<const char*>(written.data()), written.size()), &again);
    Require(all.fontAndText && all.position && all.switches);
    Require(SettingsFileBytes(again) == written);

    for (const auto [width, height] : {std::pair<LONG, LONG>{1280, 800}, std::pair<LONG, LONG>{1, 1}}) {
        const SWP at = KeepOnScreen(read.framePosition, width, height);
        Require(at.cx > 0 && at.cy > 0);
        Require(at.x < width && at.y < height);
        Require(std::int64_t{at.x} + at.cx > 0 && std::int64_t{at.x} + at.cx <= width);
        Require(std::int64_t{at.y} + at.cy > 0 && std::int64_t{at.y} + at.cy <= height);
    }
    return 0;
}
