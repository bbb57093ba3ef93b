// The cached code tables behind the CP932 conversion, built once from iconv
// so that converting a character is a table look-up.  Private to the layer.
#pragma once

#include <string>

namespace cp932::tables {

// A cell iconv does not convert.
inline constexpr char32_t kNoChar = 0xFFFFFFFF;

// The code point of a byte that is not a lead byte, or kNoChar.
char32_t DecodeSingle(unsigned char byte);
// The code point of a lead byte followed by any second byte, or kNoChar.
char32_t DecodePair(unsigned char lead, unsigned char trail);

// Appends the bytes iconv gives a code point, only when they decode back to
// that code point; false (nothing appended) otherwise.
bool EncodeExact(char32_t codePoint, std::string* out);

// Appends what iconv gives a code point that has no exact form: its loose
// mapping (U+00A5 -> 0x5C), a transliteration, or '?'.
void EncodeLoose(char32_t codePoint, std::string* out);
// False when iconv has no form at all for the code point.
bool EncodeStrict(char32_t codePoint, std::string* out);

}  // namespace cp932::tables
