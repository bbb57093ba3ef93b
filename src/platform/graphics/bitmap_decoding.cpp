/*
 * Turns an info header into a BitmapForm, and rows of packed bits into 32-bit pixels.
 * ReadBitmapForm has to succeed first: DecodeBitmapRow relies on the depth, width and table size
 * found there and repeats none of its checks. The three functions at the end parse the header
 * afresh on each call and answer 0 when it is refused. No state is kept between calls.
 */
#include "platform/graphics/bitmap_decoding.h"

#include <cstring>

#include "platform/gpi.h"

namespace layer {
namespace {

constexpr ULONG kOldHeaderSize = 12;
constexpr ULONG kLeastExtendedSize = 16;
constexpr ULONG kMostExtendedSize = 64;
constexpr ULONG kCompressionOffset = 16;
constexpr ULONG kColoursUsedOffset = 32;
// Also keeps the sizes within 32 bits: a row of 8192 pixels at 24 bits takes 24576 bytes, and 8192
// such rows take 201326592.
constexpr ULONG kLargestSide = 8192;

// Copies the bytes, as a header inside a larger buffer need not be aligned for a direct read; the
// host's byte order applies.
ULONG Read32(const BYTE* p)
{
    ULONG value = 0;
    std::memcpy(&value, p, 4);
    return value;
}

USHORT Read16(const BYTE* p)
{
    USHORT value = 0;
    std::memcpy(&value, p, 2);
    return value;
}

std::uint32_t Rgb(BYTE red, BYTE green, BYTE blue)
{
    return 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

std::uint32_t TableColour(const BYTE* table, const BitmapForm& form, ULONG index)
{
    // Tested before the entry's address is formed: with a table cut to 10 entries, a 4-bit row can
    // still hold the index 15.
    if (index >= form.tableEntries) {
        return Rgb(0, 0, 0);
    }
    const BYTE* entry = table + index * form.entrySize;
    return Rgb(entry[2], entry[1], entry[0]);
}

}  // namespace

// Clears the form first, but a later refusal can leave it partly filled, so the answer must be
// looked at before the form is used.
bool ReadBitmapForm(const BYTE* header, ULONG available, BitmapForm* form)
{
    *form = BitmapForm{};
    if (header == nullptr || available < 4) {
        return false;
    }
    form->headerSize = Read32(header);
    if (form->headerSize == kOldHeaderSize) {
        if (available < kOldHeaderSize) {
            return false;
        }
        form->width = Read16(header + 4);
        form->height = Read16(header + 6);
        form->bitCount = Read16(header + 10);
        form->entrySize = 3;
    } else if (form->headerSize >= kLeastExtendedSize && form->headerSize <= kMostExtendedSize) {
        if (available < form->headerSize) {
            return false;
        }
        form->width = Read32(header + 4);
        form->height = Read32(header + 8);
        form->bitCount = Read16(header + 14);
        form->entrySize = 4;
        // A header of 16 to 19 bytes ends before this field and counts as uncompressed.
        if (form->headerSize >= kCompressionOffset + 4 && Read32(header + kCompressionOffset) != 0) {
            return false;
        }
    } else {
        return false;
    }
    if (form->width == 0 || form->height == 0 || form->width > kLargestSide || form->height > kLargestSide) {
        return false;
    }
    if (form->bitCount != 1 && form->bitCount != 4 && form->bitCount != 8 && form->bitCount != 24) {
        return false;
    }
    if (form->bitCount <= 8) {
        form->tableEntries = 1u << form->bitCount;
        if (form->headerSize >= kColoursUsedOffset + 4) {
            const ULONG used = Read32(header + kColoursUsedOffset);
            // The count can only shorten the table: at 8 bits, 16 gives 16 entries, while 0 or 300
            // leaves the full 256.
            if (used != 0 && used < form->tableEntries) {
                form->tableEntries = used;
            }
        }
    }
    return true;
}

void DecodeBitmapRow(const BYTE* row, const BYTE* table, const BitmapForm& form, std::uint32_t* pixels)
{
    for (ULONG x = 0; x < form.width; ++x) {
        switch (form.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 takes row[1] shifted right by 5.
            pixels[x] = TableColour(table, form, (row[x / 8] >> (7 - x % 8)) & 1);
            break;
        case 4:
            // Even pixels are in the high half of the byte, odd ones in the low half.
            pixels[x] = TableColour(table, form, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF);
            break;
        case 8:
            pixels[x] = TableColour(table, form, row[x]);
            break;
        default:
            pixels[x] = Rgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            break;
        }
    }
}

}  // namespace layer

ULONG PlatformBitmapInfoSize(const void* infoHeader, ULONG available)
{
    layer::BitmapForm form;
    if (!layer::ReadBitmapForm(static_cast<const BYTE*>(infoHeader), available, &form)) {
        return 0;
    }
    // A 24-bit form has no table entries, so the header size alone is the answer; an 8-bit old
    // form gives 12 + 256 * 3 = 780.
    return form.headerSize + form.TableBytes();
}

ULONG PlatformBitmapRowBytes(const void* infoHeader, ULONG available)
{
    layer::BitmapForm form;
    if (!layer::ReadBitmapForm(static_cast<const BYTE*>(infoHeader), available, &form)) {
        return 0;
    }
    return form.RowBytes();
}

ULONG PlatformBitmapHeight(const void* infoHeader, ULONG available)
{
    layer::BitmapForm form;
    if (!layer::ReadBitmapForm(static_cast<const BYTE*>(infoHeader), available, &form)) {
        return 0;
    }
    return form.height;
}
