// The bytes of TQE.INI: the editor font record (56 bytes), a 12-byte text
// field, the frame position (36 bytes) and the switch word (4 bytes),
// little-endian, 108 bytes, no header.  Reading and writing are pure
// functions over bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gpi.h"
#include "platform/types.h"

inline constexpr std::size_t kSettingsFileSize = 108;
inline constexpr std::size_t kSettingsTextSize = 12;

struct StoredSettings {
    FATTRS editorFont{};
    char text[kSettingsTextSize] = {};
    SWP framePosition{};
    std::uint32_t switches = 0;
};

// Which of the file's three blocks (font and text, position, switches)
// held at least one byte.
struct SettingsBlocksRead {
    bool fontAndText = false;
    bool position = false;
    bool switches = false;
};

// Reads `file` over `settings`: a block of which no byte arrived keeps what
// `settings` held; a short block takes the bytes that arrived and keeps the
// rest.  The face name and the text field are taken up to their NUL, and
// end with one.  Bytes past the 108 are ignored.
SettingsBlocksRead ReadSettingsFileBytes(std::string_view file, StoredSettings* settings);

// The 108 bytes for `settings`; the text field is written up to its NUL,
// zeros after it.
std::array<std::uint8_t, kSettingsFileSize> SettingsFileBytes(const StoredSettings& settings);

// A stored frame position brought onto a screen of that size: no size of
// nothing or less, no frame wholly off the screen, none past its edges.
SWP KeepOnScreen(SWP at, LONG width, LONG height);
