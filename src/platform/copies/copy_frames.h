// The frames running copies exchange over their sockets: a 12-byte header
// (magic "TQP1", type, flags, sequence number) and a body, little-endian,
// at most 64 KiB in all.  Decoding checks sizes exactly, so a malformed
// frame is refused whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layer::copies {

inline constexpr std::size_t kMaxFrameSize = 64 * 1024;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kTitleSize = 64;

enum class FrameType : std::uint16_t {
    SwitchListRequest = 1,
    SwitchListReply = 2,
    SendRequest = 3,
    SendReply = 4,
    Post = 5,
};

struct Frame {
    FrameType type;
    std::uint32_t seq;
    std::string_view body;  // points into the bytes it was decoded from
};

// A message for one of the other copy's windows (SEND_REQ and POST).
struct MessageBody {
    std::uint32_t hwnd;
    std::uint32_t msg;
    std::uint64_t mp1;
    std::uint64_t mp2;
};

struct SendReplyBody {
    std::uint64_t result;
    std::string bytes;  // the given shared object's contents, if any
};

struct ListedEntry {
    std::uint32_t hswitch;
    std::uint32_t hwnd;
    std::uint32_t pid;
    std::uint32_t visibility;
    std::uint32_t jump;
    char title[kTitleSize];  // CP932, terminated
};

std::string EncodeSwitchListRequest(std::uint32_t seq);
std::string EncodeSwitchListReply(std::uint32_t seq, const std::vector<ListedEntry>& entries);
// `type` is SendRequest or Post.
std::string EncodeMessage(FrameType type, std::uint32_t seq, const MessageBody& message);
// Empty when the bytes do not fit a frame.
std::string EncodeSendReply(std::uint32_t seq, std::uint64_t result, std::string_view bytes);

// Nothing for a wrong magic, an unknown type or more than kMaxFrameSize bytes.
std::optional<Frame> DecodeFrame(std::string_view bytes);
std::optional<MessageBody> DecodeMessage(std::string_view body);
std::optional<std::vector<ListedEntry>> DecodeSwitchListReply(std::string_view body);
std::optional<SendReplyBody> DecodeSendReply(std::string_view body);

}  // namespace layer::copies
