// The one place that calls iconv for CP932.  Every cell is asked once, at
// first use; afterwards decoding never calls iconv, and encoding only for
// code points outside the table.
#include "platform/text/cp932_tables.h"

#include <iconv.h>
#include <locale.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cp932.h"

namespace cp932::tables {
namespace {

constexpr std::uint16_t kNoCode = 0xFFFF;  // never a code: 0xFF is a lead byte
constexpr std::size_t kLeadRows = 64;      // 0x80-0x9F and 0xE0-0xFF
constexpr std::size_t kBmpSize = 0x10000;  // every CP932 character lies in the BMP

std::size_t PairIndex(unsigned char lead, unsigned char trail)
{
    const std::size_t row = lead < 0xE0 ? lead - 0x80 : lead - 0xE0 + 32;
    return row * 256 + trail;
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (IsOpen()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in` or nothing: false when iconv stops early.
    bool Convert(std::string_view in, std::string* out)
    {
        if (!IsOpen()) {
            return false;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0 ||
            iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return false;
        }
        out->append(buffer, static_cast<std::size_t>(outPtr - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

std::string Utf32(char32_t codePoint)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((codePoint >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// The code point of exactly one character, or kNoChar.
char32_t DecodeCell(Converter& decoder, std::string_view cell)
{
    std::string out;
    if (!decoder.Convert(cell, &out) || out.size() != 4) {
        return kNoChar;
    }
    char32_t codePoint = 0;
    for (int i = 3; i >= 0; --i) {
        codePoint = (codePoint << 8) | static_cast<unsigned char>(out[i]);
    }
    return codePoint;
}

struct Tables {
    Tables() { single.fill(kNoChar); }

    std::array<char32_t, 256> single;
    std::vector<char32_t> pairs = std::vector<char32_t>(kLeadRows * 256, kNoChar);
    // Code point -> code (one byte below 0x100, else lead << 8 | trail).
    std::vector<std::uint16_t> codes = std::vector<std::uint16_t>(kBmpSize, kNoCode);
};

void FillDecoding(Tables& t)
{
    Converter decoder("UTF-32LE", "CP932");
    if (!decoder.IsOpen()) {
        // Without the converter ASCII is still readable.
        for (int b = 0; b < 0x80; ++b) {
            t.single[b] = static_cast<char32_t>(b);
        }
        return;
    }
    for (int lead = 0; lead < 0x100; ++lead) {
        if (!IsLeadByte(lead)) {
            const char byte = static_cast<char>(lead);
            t.single[lead] = DecodeCell(decoder, std::string_view(&byte, 1));
            continue;
        }
        for (int trail = 0; trail < 0x100; ++trail) {
            const char cell[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t.pairs[PairIndex(lead, trail)] = DecodeCell(decoder, std::string_view(cell, 2));
        }
    }
}

char32_t DecodeCode(const Tables& t, std::string_view bytes)
{
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) {
        return IsLeadByte(b0) ? kNoChar : t.single[b0];
    }
    return bytes.size() == 2 && IsLeadByte(b0)
               ? t.pairs[PairIndex(b0, static_cast<unsigned char>(bytes[1]))]
               : kNoChar;
}

// Where NEC and IBM codes duplicate a character, the code kept is the one
// iconv itself produces, so encoding agrees with iconv.
void AddCode(Tables& t, Converter& encoder, char32_t codePoint)
{
    if (codePoint == kNoChar || codePoint >= kBmpSize || t.codes[codePoint] != kNoCode) {
        return;
    }
    std::string bytes;
    if (!encoder.Convert(Utf32(codePoint), &bytes) || bytes.empty() || bytes.size() > 2 ||
        DecodeCode(t, bytes) != codePoint) {
        return;
    }
    std::uint16_t code = 0;
    for (char byte : bytes) {
        code = static_cast<std::uint16_t>(code << 8 | static_cast<unsigned char>(byte));
    }
    t.codes[codePoint] = code;
}

void FillEncoding(Tables& t)
{
    Converter encoder("CP932", "UTF-32LE");
    if (!encoder.IsOpen()) {
        for (char32_t c = 0; c < 0x80; ++c) {
            t.codes[c] = static_cast<std::uint16_t>(c);
        }
        return;
    }
    for (char32_t codePoint : t.single) {
        AddCode(t, encoder, codePoint);
    }
    for (char32_t codePoint : t.pairs) {
        AddCode(t, encoder, codePoint);
    }
}

const Tables& TheTables()
{
    static const Tables tables = [] {
        Tables t;
        FillDecoding(t);
        FillEncoding(t);
        return t;
    }();
    return tables;
}

// Code points outside the table are rare; one converter per thread serves them.
// Transliteration follows the thread's locale, which the window system sets
// from the user's environment; it runs in the C locale so that the same text
// always converts the same way.
bool EncodeWithIconv(bool transliterate, char32_t codePoint, std::string* out)
{
    thread_local Converter strict("CP932", "UTF-32LE");
    thread_local Converter loose("CP932//TRANSLIT", "UTF-32LE");
    if (!transliterate) {
        return strict.Convert(Utf32(codePoint), out);
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = uselocale(cLocale);
    const bool converted = loose.Convert(Utf32(codePoint), out);
    uselocale(previous);
    return converted;
}

}  // namespace

char32_t DecodeSingle(unsigned char byte) { return TheTables().single[byte]; }

char32_t DecodePair(unsigned char lead, unsigned char trail)
{
    return TheTables().pairs[PairIndex(lead, trail)];
}

bool EncodeExact(char32_t codePoint, std::string* out)
{
    if (codePoint >= kBmpSize) {
        return false;
    }
    const std::uint16_t code = TheTables().codes[codePoint];
    if (code == kNoCode) {
        return false;
    }
    if (code > 0xFF) {
        out->push_back(static_cast<char>(code >> 8));
    }
    out->push_back(static_cast<char>(code & 0xFF));
    return true;
}

void EncodeLoose(char32_t codePoint, std::string* out)
{
    if (!EncodeWithIconv(true, codePoint, out)) {
        out->push_back('?');
    }
}

bool EncodeStrict(char32_t codePoint, std::string* out)
{
    return EncodeWithIconv(false, codePoint, out);
}

}  // namespace cp932::tables
