/*
 * Turns a settings record into a fixed little-endian image and back: font and text, then window
 * position, then the switch word. Fields pass through a writer or a reader that advances its
 * pointer, so each pair of write and read functions must name the same fields in the same order.
 * Reading lays the file over an image of the caller's record and reports which blocks were
 * reached. KeepOnScreen stands apart and fits a position to a given screen size.
 */
#include "app/settings_file_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The sum of the fields WriteFont puts out, with a face name of 32 bytes: 2+2+4+32+2+2+4+4+2+2.
constexpr std::size_t kFontBytes = 56;
constexpr std::size_t kPositionAt = kFontBytes + kSettingsTextSize;
// The position block is nine 32-bit fields, 36 bytes.
constexpr std::size_t kSwitchesAt = kPositionAt + 36;
// The readers start at these offsets, so a field added to a block needs its size changed here too.
// With the 108 bytes given in settings_file.h, the text takes 12, the position starts at 68 and
// the switches at 104.
static_assert(kSwitchesAt + 4 == kSettingsFileSize);

// Little-endian fields, one after another.
class ByteWriter {
public:
    // The buffer must have room for all the fields written through it.
    explicit ByteWriter(std::uint8_t* out) : out_(out) {}
    void U16(std::uint16_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void Bytes(const void* p, std::size_t n)
    {
        std::memcpy(out_, p, n);
        out_ += n;
    }

private:
    void Put(std::uint32_t v, int bytes)
    {
        // The lowest byte goes first: 500 is 0x1F4 and becomes F4 01 00 00 as a U32.
        for (int i = 0; i < bytes; ++i) {
            *out_++ = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    std::uint8_t* out_;
};

class ByteReader {
public:
    explicit ByteReader(const std::uint8_t* in) : in_(in) {}
    std::uint16_t U16() { return static_cast<std::uint16_t>(Get(2)); }
    std::uint32_t U32() { return Get(4); }
    void Bytes(void* p, std::size_t n)
    {
        std::memcpy(p, in_, n);
        in_ += n;
    }

private:
    std::uint32_t Get(int bytes)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            // Widened before the shift, since a plain byte promotes to int and a shift by 24 could
            // reach the sign bit.
            v |= static_cast<std::uint32_t>(*in_++) << (8 * i);
        }
        return v;
    }
    const std::uint8_t* in_;
};

void WriteFont(ByteWriter& w, const FATTRS& f)
{
    w.U16(f.usRecordLength);
    w.U16(f.fsSelection);
    w.U32(static_cast<std::uint32_t>(f.lMatch));
    w.Bytes(f.szFacename, sizeof f.szFacename);
    w.U16(f.idRegistry);
    w.U16(f.usCodePage);
    w.U32(static_cast<std::uint32_t>(f.lMaxBaselineExt));
    w.U32(static_cast<std::uint32_t>(f.lAveCharWidth));
    w.U16(f.fsType);
    w.U16(f.fsFontUse);
}

FATTRS ReadFont(ByteReader& r)
{
    FATTRS f{};
    f.usRecordLength = r.U16();
    f.fsSelection = r.U16();
    f.lMatch = static_cast<LONG>(r.U32());
    r.Bytes(f.szFacename, sizeof f.szFacename);
    f.idRegistry = r.U16();
    f.usCodePage = r.U16();
    f.lMaxBaselineExt = static_cast<LONG>(r.U32());
    f.lAveCharWidth = static_cast<LONG>(r.U32());
    f.fsType = r.U16();
    f.fsFontUse = r.U16();
    return f;
}

void WriteSwp(ByteWriter& w, const SWP& s)
{
    // The casts give the list a single element type. Negative coordinates survive them: -10 is
    // written as F6 FF FF FF, and ReadSwp's cast to LONG makes it -10 again.
    for (const std::uint32_t v : {s.fl, static_cast<ULONG>(s.cy), static_cast<ULONG>(s.cx),
                                  static_cast<ULONG>(s.y), static_cast<ULONG>(s.x),
                                  s.hwndInsertBehind, s.hwnd, s.ulReserved1, s.ulReserved2}) {
        w.U32(v);
    }
}

SWP ReadSwp(ByteReader& r)
{
    SWP s{};
    s.fl = r.U32();
    s.cy = static_cast<LONG>(r.U32());
    s.cx = static_cast<LONG>(r.U32());
    s.y = static_cast<LONG>(r.U32());
    s.x = static_cast<LONG>(r.U32());
    s.hwndInsertBehind = r.U32();
    s.hwnd = r.U32();
    s.ulReserved1 = r.U32();
    s.ulReserved2 = r.U32();
    return s;
}

// A text field taken only up to its NUL: what follows it is cleared, and
// a field without one ends at its last byte.
void TakeUpToNul(char* field, std::size_t size)
{
    // The search stops one byte short of the end, so at least one byte is always cleared. In a
    // field of 6 holding "AB", a NUL and three stray bytes, the length is 2 and the last four
    // bytes become zero.
    const std::size_t length = strnlen(field, size - 1);
    std::memset(field + length, 0, size - length);
}

}  // namespace

std::array<std::uint8_t, kSettingsFileSize> SettingsFileBytes(const StoredSettings& settings)
{
    std::array<std::uint8_t, kSettingsFileSize> bytes{};
    ByteWriter writer(bytes.data());
    WriteFont(writer, settings.editorFont);
    char text[kSettingsTextSize] = {};
    // Only the characters before the NUL are copied into the zeroed buffer, so leftovers behind it
    // never reach the file and the last byte stays zero.
    std::memcpy(text, settings.text, strnlen(settings.text, kSettingsTextSize - 1));
    writer.Bytes(text, sizeof text);
    WriteSwp(writer, settings.framePosition);
    writer.U32(settings.switches);
    return bytes;
}

SettingsBlocksRead ReadSettingsFileBytes(std::string_view file, StoredSettings* settings)
{
    // The bytes that arrived laid over the record's own: a short block
    // keeps the values of the fields it did not reach.
    std::array<std::uint8_t, kSettingsFileSize> bytes = SettingsFileBytes(*settings);
    // Bytes past the end of the layout are ignored.
    const std::size_t arrived = std::min(file.size(), kSettingsFileSize);
    std::copy_n(file.begin(), arrived, bytes.begin());
    SettingsBlocksRead read;
    read.fontAndText = arrived > 0;
    // One byte is enough for a block to count as read, since the record's own bytes complete it.
    // With the position at 68, a file of 68 bytes leaves it unread, while one of 70 replaces the
    // low half of fl and keeps the rest.
    read.position = arrived > kPositionAt;
    read.switches = arrived > kSwitchesAt;
    if (read.fontAndText) {
        ByteReader reader(bytes.data());
        settings->editorFont = ReadFont(reader);
        TakeUpToNul(settings->editorFont.szFacename, sizeof settings->editorFont.szFacename);
        reader.Bytes(settings->text, kSettingsTextSize);
        TakeUpToNul(settings->text, kSettingsTextSize);
    }
    if (read.position) {
        ByteReader reader(bytes.data() + kPositionAt);
        settings->framePosition = ReadSwp(reader);
    }
    if (read.switches) {
        ByteReader reader(bytes.data() + kSwitchesAt);
        settings->switches = reader.U32();
    }
    return read;
}

SWP KeepOnScreen(SWP at, LONG width, LONG height)
{
    const SWP defaults{0, 500, 500, 0, 0, NULLHANDLE, NULLHANDLE, 0, 0};
    // A size of nothing, or one that has wrapped round, is no size.
    if (at.cx <= 0) {
        at.cx = defaults.cx;
    }
    if (at.cy <= 0) {
        at.cy = defaults.cy;
    }
    // A frame wholly off the screen comes back to its edge.  The far edges
    // are reckoned in 64 bits: a stored size may be near the largest number.
    const auto right = [&at] { return std::int64_t{at.x} + at.cx; };
    const auto top = [&at] { return std::int64_t{at.y} + at.cy; };
    if (at.x >= width || right() <= 0) {
        at.x = 0;
    }
    if (at.y >= height || top() <= 0) {
        at.y = 0;
    }
    // Trimming comes after the move: on a screen 800 wide, x = 900 with cx = 1000 first becomes x
    // = 0, then cx = 800. The new size is smaller than the old one and so fits in a LONG, even
    // with a negative x.
    if (right() > width) {
        at.cx = width - at.x;
    }
    if (top() > height) {
        at.cy = height - at.y;
    }
    return at;
}
