// Feeds arbitrary bytes to the picture-file reader and, where it finds a
// picture, decodes every row as the layer does when it sets the bits: the
// sanitizers see any read outside the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "launcher/bitmap_file.h"
#include "platform/graphics/bitmap_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly `size` bytes, so a read past the end is caught.
    std::vector<BYTE> file(data, data + size);
    const auto layout = FindBitmap(file.data(), file.size());
    if (!layout) {
        return 0;
    }
    const BYTE* info = file.data() + layout->infoOffset;
    layer::BitmapForm form;
    if (!layer::ReadBitmapForm(info, static_cast<ULONG>(file.size() - layout->infoOffset), &form)) {
        __builtin_trap();  // the reader accepted what the decoder cannot read
    }
    std::vector<std::uint32_t> pixels(form.width);
    for (LONG row = 0; row < layout->height; ++row) {
        layer::DecodeBitmapRow(file.data() + layout->bitsOffset + static_cast<std::size_t>(row) * form.RowBytes(),
                               info + form.headerSize, form, pixels.data());
    }
    return 0;
}
