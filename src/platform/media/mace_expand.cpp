#include "platform/media/mace_expand.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <memory>

namespace loom {
namespace {

/// Any rate serves: the decoder only needs one.
constexpr int kAnyRate = 22050;
/// Bytes handed to the decoder at a time, a whole number of blocks for up to two channels.
constexpr size_t kPacketBytes = 4096;

struct CodecFree {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

/// A signed 16-bit sample as an unsigned 8-bit one.
uint8_t eightBit(int16_t sample) { return uint8_t((sample >> 8) + 128); }

/// Appends the frame's planar samples, interleaved.
void appendFrame(const AVFrame& frame, int channels, Bytes& out) {
    for (int n = 0; n < frame.nb_samples; ++n) {
        for (int channel = 0; channel < channels; ++channel)
            out.push_back(eightBit(reinterpret_cast<const int16_t*>(frame.extended_data[channel])[n]));
    }
}

bool receiveAll(AVCodecContext& codec, AVFrame& frame, int channels, Bytes& out) {
    for (;;) {
        const int received = avcodec_receive_frame(&codec, &frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0 || frame.format != AV_SAMPLE_FMT_S16P) return false;
        appendFrame(frame, channels, out);
        av_frame_unref(&frame);
    }
}

}  // namespace

std::optional<Bytes> maceExpand(ByteView data, MaceRatio ratio, int channels) {
    if (channels < 1 || channels > 2) return std::nullopt;
    const AVCodec* decoder =
        avcodec_find_decoder(ratio == MaceRatio::ThreeToOne ? AV_CODEC_ID_MACE3 : AV_CODEC_ID_MACE6);
    if (!decoder) return std::nullopt;
    std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!codec || !packet || !frame) return std::nullopt;
    av_channel_layout_default(&codec->ch_layout, channels);
    codec->sample_rate = kAnyRate;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return std::nullopt;

    // Each channel takes two bytes of a 3:1 block, one of a 6:1 block; a part block at the end is dropped.
    const size_t block = size_t(channels) * (ratio == MaceRatio::ThreeToOne ? 2 : 1);
    const size_t whole = data.size() / block * block;
    Bytes out;
    out.reserve(whole * (ratio == MaceRatio::ThreeToOne ? 3 : 6));
    for (size_t at = 0; at < whole; at += kPacketBytes) {
        const size_t size = std::min(kPacketBytes, whole - at);
        if (av_new_packet(packet.get(), int(size)) < 0) return std::nullopt;
        std::copy_n(data.data() + at, size, packet->data);
        const int sent = avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        if (sent < 0 || !receiveAll(*codec, *frame, channels, out)) return std::nullopt;
    }
    if (avcodec_send_packet(codec.get(), nullptr) < 0 || !receiveAll(*codec, *frame, channels, out))
        return std::nullopt;
    return out;
}

}  // namespace loom
