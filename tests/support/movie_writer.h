#pragma once

// Movies made at test time through the media library's encoders: frame i is one solid colour,
// `movieFrameColor(i)`, so that a pixel tells which frame is shown.

#include <cstdint>
#include <string>

namespace loom::test {

enum class MovieContainer : uint8_t { WebM, Avi, Mp4 };

struct MovieSpec {
    MovieContainer container = MovieContainer::WebM;
    int32_t width = 64;
    int32_t height = 48;
    int32_t framesPerSecond = 10;
    int32_t frames = 20;
    bool withSound = true;
};

/// 0x00RRGGBB of frame i; the red channel steps by 12, for up to 21 frames that stay apart after coding.
constexpr uint32_t movieFrameColor(int32_t frame) {
    const uint32_t red = uint32_t(frame % 21) * 12u;
    return (red << 16) | (0x80u << 8) | (0xF0u - red / 2);
}

/// The frame whose colour is nearest to the pixel (lossy coding moves colours a little).
int32_t movieFrameOf(uint32_t pixel);

/// Whether this machine has the encoders of the container.
bool canWriteMovie(MovieContainer container);

/// Writes the movie to the host path; false with a message on standard error when encoding failed.
bool writeMovie(const std::string& hostPath, const MovieSpec& spec);

enum class Mp3Kind : uint8_t {
    ConstantWithTable,  ///< At one bit rate, with an information frame that counts its frames.
    VariableBare,       ///< At a varying bit rate, without that frame.
};

/// Writes a sine tone of that many frames as an MP3 file; false with a message on standard error when this
/// machine has no MP3 encoder or encoding failed.
bool writeMp3Sound(const std::string& hostPath, int32_t sampleRate, int32_t channels, int64_t frames,
                   Mp3Kind kind = Mp3Kind::ConstantWithTable);

/// Counts the critical messages and warnings of the media library, from any of its threads, while it lives.
class MediaComplaints {
public:
    MediaComplaints();
    ~MediaComplaints();
    MediaComplaints(const MediaComplaints&) = delete;
    MediaComplaints& operator=(const MediaComplaints&) = delete;

    int count() const;

private:
    unsigned handler_ = 0;
};

}  // namespace loom::test
