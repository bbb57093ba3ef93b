// Code page 932 conversion, the one place where CP932 meets Unicode.  The
// text store never goes through here; display, titles, clipboard, input and
// file names do.  Characters are split by the editor's lead-byte rule, never
// by the converter's view of the bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cp932 {

// 0x80 to 0x9F and 0xE0 to 0xFF start a double-byte character.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

// Which offsets of `bytes` start a character by the lead-byte rule: one
// entry per byte and one for the end, which counts as a start.  A byte
// that is not a start is the second byte of a double-byte character.
inline std::vector<bool> CharacterStarts(std::string_view bytes)
{
    std::vector<bool> starts(bytes.size() + 1, false);
    for (std::size_t k = 0; k < bytes.size(); k += IsLeadByte(static_cast<unsigned char>(bytes[k])) ? 2 : 1) {
        starts[k] = true;
    }
    starts[bytes.size()] = true;
    return starts;
}

// Shown for bytes that do not convert: a middle dot as wide as the bytes.
inline constexpr char32_t kSubstitute = U'\u30FB';

// Decodes the character at the start of bytes (one byte, or two for a lead
// byte followed by a second byte).  Returns the bytes it covers (0 only for
// empty input) and stores the code point, or kSubstitute when the bytes do
// not convert.  A lead byte at the very end covers one byte.
std::size_t DecodeChar(std::string_view bytes, char32_t* codePoint);

// Whole strings, character by character; what does not convert becomes
// kSubstitute.
std::u32string ToUtf32(std::string_view bytes);
std::string ToUtf8(std::string_view bytes);
std::u16string ToUtf16(std::string_view bytes);

// Exact conversion for names handed to the host: false when any character
// does not convert, since a substitute would name another file.
bool ToUtf8Exact(std::string_view bytes, std::string* utf8Out);

// Unicode to CP932 as iconv's //TRANSLIT does it: what CP932 cannot express
// becomes a transliteration or '?' (so does malformed UTF-8 or UTF-16).
std::string FromUtf8(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

// Exact conversion for names and committed input: false when a character has
// no CP932 form or does not come back as itself (a name that does not survive
// the round trip would open another file).
bool FromUtf8Exact(std::string_view utf8, std::string* cp932Out);

// Encodes one code point as iconv does (U+00A5 gives 0x5C); false when CP932
// has no form for it.
bool EncodeChar(char32_t codePoint, std::string* cp932Out);

}  // namespace cp932
