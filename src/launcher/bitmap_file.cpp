/*
 * Finds the info header and the picture bits in a bitmap, bitmap array or icon file held in
 * memory. The type letters decide where the wanted file header lies, stepping over an array header
 * or an icon's mask part; the info header after it then gives the sizes that are checked against
 * the file.
 */
#include "launcher/bitmap_file.h"

#include <cstring>
#include <string_view>

#include "platform/gpi.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kArrayHeaderSize = 14;
constexpr std::size_t kBitsOffsetField = 10;
constexpr std::size_t kSizeField = 4;

std::string_view TypeAt(const BYTE* file, std::size_t size, std::size_t at)
{
    // Testing `at` first keeps the subtraction from wrapping below zero.
    if (at > size || size - at < 2) {
        return {};
    }
    return {reinterpret_cast<const char*>(file + at), 2};
}

bool IsIcon(std::string_view type) { return type == "IC" || type == "CI"; }

// An icon's file header is followed by its mask part (a two-colour picture
// of twice the height); the colour part's file header comes after the mask's
// info header and its two colour entries.
std::optional<std::size_t> ColourPartOf(const BYTE* file, std::size_t size, std::size_t maskHeader)
{
    const std::size_t maskInfo = maskHeader + kFileHeaderSize;
    if (maskInfo > size) {
        return std::nullopt;
    }
    const ULONG maskInfoSize = PlatformBitmapInfoSize(file + maskInfo, static_cast<ULONG>(size - maskInfo));
    if (maskInfoSize == 0) {
        return std::nullopt;
    }
    return maskInfo + maskInfoSize;
}

ULONG Read32(const BYTE* p)
{
    ULONG value = 0;
    // Copied bytewise because the field may lie at an unaligned address.
    std::memcpy(&value, p, 4);
    return value;
}

}  // namespace

std::optional<BitmapLayout> FindBitmap(const BYTE* file, std::size_t size)
{
    // Sizes are handed on as ULONG, so a file beyond 32 bits is refused before the casts.
    if (file == nullptr || size > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    std::size_t header = 0;
    const std::string_view type = TypeAt(file, size, 0);
    if (type == "BA") {
        header = kArrayHeaderSize;
        if (IsIcon(TypeAt(file, size, header))) {
            const auto colour = ColourPartOf(file, size, header);
            if (!colour) {
                return std::nullopt;
            }
            header = *colour;
        }
    } else if (IsIcon(type)) {
        const auto colour = ColourPartOf(file, size, 0);
        if (!colour) {
            return std::nullopt;
        }
        header = *colour;
    } else if (type != "BM") {
        return std::nullopt;
    }
    const std::size_t info = header + kFileHeaderSize;
    // This also covers the read of the bits offset below: its bytes 10 to 13 lie in the 14-byte
    // file header that ends at `info`.
    if (info > size || size - info < kSizeField) {
        return std::nullopt;
    }
    const auto available = static_cast<ULONG>(size - info);
    const ULONG infoSize = PlatformBitmapInfoSize(file + info, available);
    if (infoSize == 0 || infoSize > available) {
        return std::nullopt;
    }
    // The offset counts from the start of the file, not from `header`, for array and icon parts
    // too.
    const std::size_t bits = Read32(file + header + kBitsOffsetField);
    const std::uint64_t rows = PlatformBitmapHeight(file + info, available);
    const std::uint64_t bitsSize = rows * PlatformBitmapRowBytes(file + info, available);
    // The first test keeps `size - bits` from wrapping; the product is formed in 64 bits.
    if (bits > size || bitsSize > size - bits) {
        return std::nullopt;
    }
    return BitmapLayout{info, bits, static_cast<LONG>(rows)};
}
