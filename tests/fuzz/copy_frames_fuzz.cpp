// Feeds arbitrary bytes to the decoder of the frames between running
// copies: a frame it takes is read as the body its type carries, and what it
// decodes must encode back to the same bytes (the flags field aside), so
// nothing is accepted that the layer would not itself have sent.  A listed
// title is taken up to its terminator, so a list reply need only read back
// the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/copies/copy_frames.h"

using namespace layer::copies;

namespace {

// The frame's bytes with the flags field cleared, as the encoder writes it.
std::string WithoutFlags(std::string_view bytes)
{
    std::string copy(bytes);
    copy[6] = copy[7] = '\0';
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto frame = DecodeFrame(bytes);
    if (!frame) {
        return 0;
    }
    std::string again;
    switch (frame->type) {
    case FrameType::SwitchListRequest:
        if (!frame->body.empty()) {
            return 0;
        }
        again = EncodeSwitchListRequest(frame->seq);
        break;
    case FrameType::SwitchListReply:
        if (auto entries = DecodeSwitchListReply(frame->body)) {
            const std::string encoded = EncodeSwitchListReply(frame->seq, *entries);
            const auto reread = DecodeFrame(encoded);
            const auto entriesAgain = reread ? DecodeSwitchListReply(reread->body) : std::nullopt;
            if (!entriesAgain || entriesAgain->size() != entries->size() ||
                (!entries->empty() &&
                 std::memcmp(entriesAgain->data(), entries->data(), entries->size() * sizeof(ListedEntry)) != 0)) {
                __builtin_trap();
            }
        }
        return 0;
    case FrameType::SendRequest:
    case FrameType::Post:
        if (auto message = DecodeMessage(frame->body)) {
            again = EncodeMessage(frame->type, frame->seq, *message);
        }
        break;
    case FrameType::SendReply:
        if (auto reply = DecodeSendReply(frame->body)) {
            again = EncodeSendReply(frame->seq, reply->result, reply->bytes);
        }
        break;
    }
    if (!again.empty() && again != WithoutFlags(bytes)) {
        __builtin_trap();
    }
    return 0;
}
