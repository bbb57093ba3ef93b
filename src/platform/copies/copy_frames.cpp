/*
 * Turns requests and replies into byte strings and back, with no socket work of its own. An
 * encoder starts from Header, appends its fields through a Writer and takes the finished string
 * out. Decoding has two steps: DecodeFrame checks the header and yields a type, a sequence number
 * and a body view, then the decoder for that type checks the body's size before a Reader touches
 * it. Encoder and decoder must name the fields in the same order, since nothing in the bytes
 * labels them.
 */
#include "platform/copies/copy_frames.h"

#include <cstring>

namespace layer::copies {
namespace {

constexpr char kMagic[4] = {'T', 'Q', 'P', '1'};
// Two 4-byte and two 8-byte fields, as EncodeMessage writes them; a field added there must be
// counted here.
constexpr std::size_t kMessageBodySize = 24;
// 20 bytes of numbers and a 64-byte title make 84, without padding because fields are written one
// by one.
constexpr std::size_t kListedEntrySize = 5 * 4 + kTitleSize;
constexpr std::size_t kSendReplyFixedSize = 12;

class Writer {
public:
    void U16(std::uint16_t v) { Bytes(v, 2); }
    void U32(std::uint32_t v) { Bytes(v, 4); }
    void U64(std::uint64_t v) { Bytes(v, 8); }
    void Raw(std::string_view bytes) { out_.append(bytes); }
    std::string Take() { return std::move(out_); }

private:
    // Shifting puts the low byte first whatever the host's byte order: 0x1234 with count 2 goes
    // out as 34 12.
    void Bytes(std::uint64_t v, int count)
    {
        for (int i = 0; i < count; ++i) {
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    std::string out_;
};

// Reads little-endian fields; the caller has checked the size.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::uint16_t U16() { return static_cast<std::uint16_t>(Bytes(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Bytes(4)); }
    std::uint64_t U64() { return Bytes(8); }
    // The view points into the source bytes, so it lasts only as long as they do.
    std::string_view Raw(std::size_t count)
    {
        const std::string_view part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }

private:
    std::uint64_t Bytes(int count)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i) {
            // Without the unsigned char step, a byte of 0x80 or more could sign-extend and set all
            // the higher bits.
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        }
        at_ += static_cast<std::size_t>(count);
        return v;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

Writer Header(FrameType type, std::uint32_t seq)
{
    Writer writer;
    writer.Raw(std::string_view(kMagic, sizeof kMagic));
    writer.U16(static_cast<std::uint16_t>(type));
    writer.U16(0);
    writer.U32(seq);
    return writer;
}

// A range test, so it holds only while the enumerators run without gaps from SwitchListRequest to
// Post.
bool KnownType(std::uint16_t type)
{
    return type >= static_cast<std::uint16_t>(FrameType::SwitchListRequest) &&
           type <= static_cast<std::uint16_t>(FrameType::Post);
}

}  // namespace

std::string EncodeSwitchListRequest(std::uint32_t seq)
{
    return Header(FrameType::SwitchListRequest, seq).Take();
}

std::string EncodeSwitchListReply(std::uint32_t seq, const std::vector<ListedEntry>& entries)
{
    Writer writer = Header(FrameType::SwitchListReply, seq);
    writer.U32(static_cast<std::uint32_t>(entries.size()));
    for (const ListedEntry& entry : entries) {
        writer.U32(entry.hswitch);
        writer.U32(entry.hwnd);
        writer.U32(entry.pid);
        writer.U32(entry.visibility);
        writer.U32(entry.jump);
        writer.Raw(std::string_view(entry.title, kTitleSize));
    }
    return writer.Take();
}

std::string EncodeMessage(FrameType type, std::uint32_t seq, const MessageBody& message)
{
    Writer writer = Header(type, seq);
    writer.U32(message.hwnd);
    writer.U32(message.msg);
    writer.U64(message.mp1);
    writer.U64(message.mp2);
    return writer.Take();
}

std::string EncodeSendReply(std::uint32_t seq, std::uint64_t result, std::string_view bytes)
{
    // Leaves 65536 - 12 - 12 = 65512 bytes for the payload; one more gives the empty string, which
    // no real frame can be.
    if (kHeaderSize + kSendReplyFixedSize + bytes.size() > kMaxFrameSize) {
        return {};
    }
    Writer writer = Header(FrameType::SendReply, seq);
    writer.U64(result);
    writer.U32(static_cast<std::uint32_t>(bytes.size()));
    writer.Raw(bytes);
    return writer.Take();
}

std::optional<Frame> DecodeFrame(std::string_view bytes)
{
    if (bytes.size() < kHeaderSize || bytes.size() > kMaxFrameSize ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return std::nullopt;
    }
    Reader reader(bytes.substr(sizeof kMagic));
    const std::uint16_t type = reader.U16();
    reader.U16();  // flags: none defined
    const std::uint32_t seq = reader.U32();
    if (!KnownType(type)) {
        return std::nullopt;
    }
    // The body is a view, so the caller must keep the received bytes alive while using the frame.
    return Frame{static_cast<FrameType>(type), seq, bytes.substr(kHeaderSize)};
}

std::optional<MessageBody> DecodeMessage(std::string_view body)
{
    if (body.size() != kMessageBodySize) {
        return std::nullopt;
    }
    Reader reader(body);
    MessageBody message{};
    message.hwnd = reader.U32();
    message.msg = reader.U32();
    message.mp1 = reader.U64();
    message.mp2 = reader.U64();
    return message;
}

std::optional<std::vector<ListedEntry>> DecodeSwitchListReply(std::string_view body)
{
    if (body.size() < 4) {
        return std::nullopt;
    }
    Reader reader(body);
    const std::uint32_t count = reader.U32();
    // Dividing the real size, rather than multiplying the sender's count, cannot overflow, and it
    // bounds the count before the vector is allocated. A 172-byte body leaves 168, which is
    // exactly two entries.
    if ((body.size() - 4) % kListedEntrySize != 0 || (body.size() - 4) / kListedEntrySize != count) {
        return std::nullopt;
    }
    std::vector<ListedEntry> entries(count);
    for (ListedEntry& entry : entries) {
        entry.hswitch = reader.U32();
        entry.hwnd = reader.U32();
        entry.pid = reader.U32();
        entry.visibility = reader.U32();
        entry.jump = reader.U32();
        const std::string_view title = reader.Raw(kTitleSize);
        std::memcpy(entry.title, title.data(), kTitleSize);
        // The title comes from another process, so its end is forced here.
        entry.title[kTitleSize - 1] = '\0';
    }
    return entries;
}

std::optional<SendReplyBody> DecodeSendReply(std::string_view body)
{
    if (body.size() < kSendReplyFixedSize) {
        return std::nullopt;
    }
    Reader reader(body);
    SendReplyBody reply{};
    reply.result = reader.U64();
    const std::uint32_t count = reader.U32();
    // The size check above keeps this subtraction from wrapping; a 20-byte body must state a count
    // of 8.
    if (body.size() - kSendReplyFixedSize != count) {
        return std::nullopt;
    }
    reply.bytes = std::string(reader.Raw(count));
    return reply;
}

}  // namespace layer::copies
