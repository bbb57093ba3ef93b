// Writes pictures in the bitmap file format the toolbar loader reads:
// plain bitmaps ("BM") in the old 12-byte or the extended 40-byte info
// header, with 1, 4, 8 or 24 bits per pixel, and colour icons ("CI"), alone
// or as the first element of a bitmap array ("BA").  Used by the build's
// picture generator and by the tests.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures {

// Rows from the top, each pixel 0xRRGGBB.
struct Picture {
    // `pixels` must hold width * height entries, since `At` and the writers index it without
    // asking its size.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // In a picture 16 wide, At(3, 2) reads pixel 2 * 16 + 3 = 35.
    std::uint32_t At(int x, int yFromTop) const { return pixels[static_cast<std::size_t>(yFromTop * width + x)]; }
};

// Old stores width and height in 16 bits and 3 bytes per colour; Extended stores them in 32 bits
// and 4 bytes per colour.
enum class Header { Old, Extended };

namespace detail {

// Low byte first whatever the machine's own order: 0x1234 becomes 34 12. Higher bits are dropped.
inline void Put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutAt32(std::string& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// Collects the distinct colours in the order they first appear, so the first pixel's colour gets
// index 0. Call it for indexed depths only.
inline std::vector<std::uint32_t> PaletteOf(const Picture& picture, int bitCount)
{
    std::vector<std::uint32_t> palette;
    for (const std::uint32_t pixel : picture.pixels) {
        bool known = false;
        for (const std::uint32_t entry : palette) {
            known = known || entry == pixel;
        }
        if (!known) {
            palette.push_back(pixel);
        }
    }
    // The limit is 2 colours at 1 bit, 16 at 4 bits and 256 at 8 bits; one more throws, since its
    // index would not fit a pixel.
    if (palette.size() > (std::size_t{1} << bitCount)) {
        throw std::runtime_error("too many colours for the depth");
    }
    return palette;
}

// A colour that is missing yields 0, the same answer as the first entry. The callers pass a
// palette that holds each pixel's colour, so this doesn't arise for them.
inline std::uint32_t IndexOf(const std::vector<std::uint32_t>& palette, std::uint32_t pixel)
{
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == pixel) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return 0;
}

// The info header (height `rows`) with its colour table.
inline std::string InfoAndTable(int width, int rows, int bitCount, Header header,
                                const std::vector<std::uint32_t>& palette, bool coloursUsed)
{
    std::string out;
    if (header == Header::Old) {
        Put32(out, 12);
        Put16(out, static_cast<std::uint32_t>(width));
        Put16(out, static_cast<std::uint32_t>(rows));
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(bitCount));
    } else {
        Put32(out, 40);
        Put32(out, static_cast<std::uint32_t>(width));
        Put32(out, static_cast<std::uint32_t>(rows));
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(bitCount));
        Put32(out, 0);  // no compression
        // Image size and the two resolutions; zero is allowed for an uncompressed bitmap.
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, 0);
        // Zero tells a reader to expect the full table of 2^bitCount colours, so this field and
        // the number of entries written below must agree.
        Put32(out, coloursUsed ? static_cast<std::uint32_t>(palette.size()) : 0);
        Put32(out, 0);
    }
    if (bitCount <= 8) {
        // The old header has no field for a colour count, so its table is full length even when
        // `coloursUsed` is set. With 5 colours at 8 bits the extended header's shortened table
        // takes 5 * 4 = 20 bytes instead of 1024.
        const std::size_t entries = coloursUsed && header == Header::Extended ? palette.size()
                                                                               : (std::size_t{1} << bitCount);
        for (std::size_t i = 0; i < entries; ++i) {
            // Entries beyond the palette are filled with black to reach the promised length.
            const std::uint32_t c = i < palette.size() ? palette[i] : 0;
            // Colours are stored blue, green, red, the reverse of reading 0xRRGGBB from the left.
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>((c >> 8) & 0xFF);
            out += static_cast<char>((c >> 16) & 0xFF);
            if (header == Header::Extended) {
                out += '\0';
            }
        }
    }
    return out;
}

// Rows bottom up, each padded to 4 bytes.
inline std::string Bits(const Picture& picture, int bitCount, const std::vector<std::uint32_t>& palette)
{
    // Rounds the row's bits up to whole 32-bit words: 10 pixels at 4 bits are 40 bits, (40 + 31) /
    // 32 = 2 words, 8 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * bitCount + 31) / 32 * 4;
    std::string out;
    for (int y = picture.height - 1; y >= 0; --y) {
        // The row starts zeroed because the 4-bit and 1-bit cases OR their pixels in, and the
        // padding stays zero.
        std::string row(rowBytes, '\0');
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = picture.At(x, y);
            const auto ux = static_cast<std::size_t>(x);
            if (bitCount == 24) {
                row[ux * 3] = static_cast<char>(pixel & 0xFF);
                row[ux * 3 + 1] = static_cast<char>((pixel >> 8) & 0xFF);
                row[ux * 3 + 2] = static_cast<char>((pixel >> 16) & 0xFF);
                continue;
            }
            const std::uint32_t index = IndexOf(palette, pixel);
            if (bitCount == 8) {
                row[ux] = static_cast<char>(index);
            } else if (bitCount == 4) {
                // The left pixel of a pair takes the high half: indexes 3 and 5 give the byte
                // 0x35.
                row[ux / 2] = static_cast<char>(row[ux / 2] | (index << (x % 2 == 0 ? 4 : 0)));
            } else {
                // The leftmost of eight pixels takes the top bit, so index 1 at x = 0 sets 0x80
                // and at x = 7 sets 0x01.
                row[ux / 8] = static_cast<char>(row[ux / 8] | (index << (7 - x % 8)));
            }
        }
        out += row;
    }
    return out;
}

// Always 14 bytes (2 + 4 + 2 + 2 + 4), the number the callers use when they compute offsets.
// `type` must have at least two characters, and `bitsOffset` counts from the start of the file.
inline std::string FileHeader(const char* type, std::uint32_t size, std::uint32_t bitsOffset)
{
    std::string out(type, 2);
    Put32(out, size);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, bitsOffset);
    return out;
}

// An icon's two parts, starting at byte `at` of the file: the mask (all
// shown) and the colour picture.
inline std::string IconParts(const Picture& picture, int bitCount, Header header, std::size_t at)
{
    // At 24 bits the pixels carry their own colours, so there is no palette to build.
    const std::vector<std::uint32_t> palette = bitCount <= 8 ? PaletteOf(picture, bitCount)
                                                             : std::vector<std::uint32_t>{};
    const std::vector<std::uint32_t> maskPalette{0x000000, 0xFFFFFF};
    // The mask is twice the picture's height because it holds two one-bit planes, one above the
    // other.
    const std::string maskInfo = InfoAndTable(picture.width, picture.height * 2, 1, header, maskPalette, false);
    const std::string colourInfo = InfoAndTable(picture.width, picture.height, bitCount, header, palette, false);
    Picture mask{picture.width, picture.height * 2,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(picture.width * picture.height * 2), 0)};
    const std::string maskBits = Bits(mask, 1, maskPalette);
    const std::string colourBits = Bits(picture, bitCount, palette);
    // Both headers and colour tables come first, then the mask's bits, then the colour bits. For a
    // 16 by 16 picture at 4 bits with old headers and `at` = 14, the infos take 18 and 60 bytes:
    // the mask bits start at 14 + 14 + 18 + 14 + 60 = 120 and, being 32 rows of 4 bytes, put the
    // colour bits at 248.
    const std::size_t maskBitsAt = at + 14 + maskInfo.size() + 14 + colourInfo.size();
    const std::size_t colourBitsAt = maskBitsAt + maskBits.size();
    // For an icon part the size covers only the file header and the info with its table, here 14 +
    // 18 = 32, unlike the whole-file size in a "BM" header.
    std::string out = FileHeader("CI", 14 + static_cast<std::uint32_t>(maskInfo.size()),
                                 static_cast<std::uint32_t>(maskBitsAt));
    out += maskInfo;
    out += FileHeader("CI", 14 + static_cast<std::uint32_t>(colourInfo.size()),
                      static_cast<std::uint32_t>(colourBitsAt));
    out += colourInfo;
    out += maskBits;
    out += colourBits;
    return out;
}

}  // namespace detail

// A "BM" file; `coloursUsed` writes a shortened colour table (extended
// header only).
inline std::string BitmapFile(const Picture& picture, int bitCount, Header header, bool coloursUsed = false)
{
    const std::vector<std::uint32_t> palette = bitCount <= 8 ? detail::PaletteOf(picture, bitCount)
                                                             : std::vector<std::uint32_t>{};
    const std::string info = detail::InfoAndTable(picture.width, picture.height, bitCount, header, palette, coloursUsed);
    const std::string bits = detail::Bits(picture, bitCount, palette);
    // A 16 by 16 picture at 1 bit with the old header has 12 + 6 bytes of info, so its bits start
    // at 32 and the file is 32 + 64 = 96 bytes long.
    const auto bitsOffset = static_cast<std::uint32_t>(14 + info.size());
    return detail::FileHeader("BM", bitsOffset + static_cast<std::uint32_t>(bits.size()), bitsOffset) + info + bits;
}

// A colour icon file ("CI"), its mask first.
inline std::string IconFile(const Picture& picture, int bitCount, Header header)
{
    return detail::IconParts(picture, bitCount, header, 0);
}

// A bitmap array whose only element is a colour icon.
inline std::string IconArrayFile(const Picture& picture, int bitCount, Header header)
{
    // The array's own header is 14 bytes long. The same 14 goes to `IconParts` so that the offsets
    // inside still count from the start of the file.
    std::string out("BA", 2);
    detail::Put32(out, 14);
    detail::Put32(out, 0);  // no next element
    detail::Put16(out, 0);
    detail::Put16(out, 0);
    return out + detail::IconParts(picture, bitCount, header, 14);
}

// A picture drawn as text: each character one pixel, coloured by `colours`
// (pairs of a character and its 0xRRGGBB).
inline Picture Drawn(const std::vector<std::string>& rows,
                     const std::vector<std::pair<char, std::uint32_t>>& colours)
{
    // `rows` must not be empty. The first row sets the width, and the others must match it or the
    // pixels after them shift.
    Picture picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (const char c : row) {
            // A character without an entry in `colours` is drawn black; if one is listed twice,
            // the last entry wins.
            std::uint32_t colour = 0;
            for (const auto& [key, value] : colours) {
                if (key == c) {
                    colour = value;
                }
            }
            picture.pixels.push_back(colour);
        }
    }
    return picture;
}

}  // namespace pictures
