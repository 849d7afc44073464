#pragma once

// The pictures of decoded frames, made once a frame and kept by the host as long as it shows them: the
// decoded memory itself when it already holds the host's pixels, else converted pixels in buffers that
// later frames take again.

#include <cstdint>
#include <memory>
#include <optional>

typedef struct _GstBuffer GstBuffer;
typedef struct _GstCaps GstCaps;

namespace movies {

/// A part of a frame, in its pixels; an empty one stands for the whole frame.
struct FramePart {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    bool contains(const FramePart& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
    FramePart joined(const FramePart& other) const;
};

struct FrameSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct Picture {
    std::shared_ptr<const uint32_t> pixels;  ///< 0xFFRRGGBB, rows top down, `width` pixels apart
    int32_t width = 0;
    int32_t height = 0;
    FramePart made;  ///< the part whose pixels are there

    explicit operator bool() const { return pixels != nullptr; }
};

class MappedFrame;

/// A decoded frame kept mapped, whose parts can be written as often as they are asked for.
class HeldFrame {
public:
    explicit HeldFrame(std::shared_ptr<const MappedFrame> mapped);

    FrameSize size() const;
    /// Writes a part, which must lie within the frame, to `target`, its top-left pixel, with rows `stride`
    /// pixels apart; false when it does not lie so. The pixels are streamed past the processor's caches, as
    /// for a frame written where it shows.
    bool write(const FramePart& part, uint32_t* target, int32_t stride) const;

private:
    std::shared_ptr<const MappedFrame> mapped_;
};

class PictureMaker {
public:
    /// The raw video formats that `make` takes, best first, for the pipeline to ask for.
    static const char* const kFormats;

    PictureMaker();
    ~PictureMaker();
    PictureMaker(const PictureMaker&) = delete;
    PictureMaker& operator=(const PictureMaker&) = delete;

    // A frame is its buffer with the caps that describe it.

    /// At least the part wanted of the frame's picture, which stays within the frame; none when the frame
    /// has no picture of such a format.
    Picture make(GstBuffer* buffer, GstCaps* caps, FramePart wanted);
    /// Writes a part of the frame's picture straight to `target`, its top-left pixel, with rows `stride`
    /// pixels apart, and gives the frame's size; none when the frame has no picture of such a format or
    /// the part does not lie within it.
    std::optional<FrameSize> makeInto(GstBuffer* buffer, GstCaps* caps, const FramePart& part, uint32_t* target,
                                      int32_t stride);
    /// Keeps the frame for writing later; none when it has no picture of such a format.
    std::shared_ptr<const HeldFrame> hold(GstBuffer* buffer, GstCaps* caps);

private:
    struct Pool;
    struct Layout;
    std::shared_ptr<uint32_t> pixelBuffer(size_t pixelCount);

    std::shared_ptr<Pool> pool_;
    /// What the frames' caps say of their layout, read again only when the caps change.
    std::unique_ptr<Layout> layout_;
};

}  // namespace movies
