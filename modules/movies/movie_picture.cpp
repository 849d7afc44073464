/*
 * Turns decoded GStreamer frames into 32-bit pixels for the host. Each request first gets the
 * frame's layout from its caps, then maps the buffer; if either fails, there is no picture. From
 * there `make` gives a picture that shares the mapped memory or owns a buffer from the pool, while
 * `makeInto` goes through `hold` and `HeldFrame::write` to fill memory that the caller owns. The
 * maker keeps the last layout and the pool between frames, and neither has a lock, so calls to one
 * maker must not overlap.
 */
#include "movie_picture.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "yuv_pixels.h"

namespace movies {

// The braces make this a caps list: the pipeline appends it to "video/x-raw, format=(string)" for
// its sink. A format added here also needs a branch in `make`, `hold` and `HeldFrame::write`.
const char* const PictureMaker::kFormats = "{ I420, YV12, BGRA }";

namespace {

/// Buffers kept for later frames: the one shown, the one coming and one the host may still hold.
constexpr size_t kKeptBuffers = 3;
constexpr size_t kBytesPerPixel = 4;

}  // namespace

/// A frame kept mapped, and so alive, while its picture is shown: the mapping holds the buffer.
class MappedFrame {
public:
    /// None when there is no frame that can be mapped.
    static std::shared_ptr<MappedFrame> map(GstBuffer* buffer, const GstVideoInfo& info) {
        if (!buffer) return nullptr;
        auto mapped = std::make_shared<MappedFrame>();
        if (!gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ)) return nullptr;
        // Set only once the mapping has succeeded, so that the destructor does not unmap a frame
        // that was never mapped.
        mapped->mapped_ = true;
        return mapped;
    }

    MappedFrame() = default;
    ~MappedFrame() {
        if (mapped_) gst_video_frame_unmap(&frame);
    }
    // A copy would unmap the same frame a second time, so owners share one object through
    // `shared_ptr` instead.
    MappedFrame(const MappedFrame&) = delete;
    MappedFrame& operator=(const MappedFrame&) = delete;

    GstVideoFrame frame{};

private:
    bool mapped_ = false;
};

namespace {

YuvMatrix matrixOf(const GstVideoInfo& info) {
    YuvMatrix matrix;
    gdouble red = 0;
    gdouble blue = 0;
    // When GStreamer has no weights for the frame's matrix, the defaults of `YuvMatrix` stay.
    if (gst_video_color_matrix_get_Kr_Kb(info.colorimetry.matrix, &red, &blue)) {
        matrix.redWeight = red;
        matrix.blueWeight = blue;
    }
    // A range that the caps leave unknown counts as not full.
    matrix.fullRange = info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
    return matrix;
}

/// Converts a part of a planar frame, whatever its first column and row, to `out`, its top-left pixel.
void convertPart(const GstVideoFrame& frame, const FramePart& part, uint32_t* out, int32_t stride,
                 YuvStores stores) {
    // Addresses go by component, not by plane, so I420 and YV12, which store their two chroma
    // planes in opposite order, need no separate cases. In both a sample is one byte, so `x` is
    // added as it is.
    const auto plane = [&](int component, int32_t x, int32_t y) {
        return static_cast<const uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, component)) +
               ptrdiff_t(y) * GST_VIDEO_FRAME_COMP_STRIDE(&frame, component) + x;
    };
    // One chroma sample serves two columns and two rows. A part from column 5, row 3 starts at
    // chroma column 2, row 1, and both odd flags are set, since its first pixel is the second to
    // use that sample each way.
    const YuvPlanes planes{.luma = plane(GST_VIDEO_COMP_Y, part.left, part.top),
                           .blue = plane(GST_VIDEO_COMP_U, part.left / 2, part.top / 2),
                           .red = plane(GST_VIDEO_COMP_V, part.left / 2, part.top / 2),
                           .lumaStride = GST_VIDEO_FRAME_COMP_STRIDE(&frame, GST_VIDEO_COMP_Y),
                           .chromaStride = GST_VIDEO_FRAME_COMP_STRIDE(&frame, GST_VIDEO_COMP_U),
                           .width = part.right - part.left,
                           .height = part.bottom - part.top,
                           .oddColumn = part.left % 2 != 0,
                           .oddRow = part.top % 2 != 0};
    convertYuv420(planes, matrixOf(frame.info), out, stride, stores);
}

}  // namespace

FramePart FramePart::joined(const FramePart& other) const {
    // An empty part must not enter the minimum and maximum: the default one, all zeros, would pull
    // the result to the top-left corner.
    if (empty()) return other;
    if (other.empty()) return *this;
    // The smallest rectangle around both, which may take in pixels of neither: {0, 0, 10, 10} and
    // {20, 0, 30, 5} give {0, 0, 30, 10}.
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

struct PictureMaker::Layout {
    GstCaps* caps = nullptr;  ///< held, so that no other caps can come at its address
    GstVideoInfo info{};
    bool known = false;

    ~Layout() {
        if (caps) gst_caps_unref(caps);
    }

    /// The layout of frames that the caps describe; none when they describe no video.
    const GstVideoInfo* of(GstCaps* given) {
        if (!given) return nullptr;
        // Compares addresses, not contents: equal caps in another object are just read again.
        if (given != caps) {
            gst_caps_replace(&caps, given);
            // A failure is remembered too, so caps that describe no video are not parsed again for
            // each frame.
            known = gst_video_info_from_caps(&info, given);
        }
        return known ? &info : nullptr;
    }
};

// Free buffers of one size, all `pixelCount` pixels long. It is shared so that the deleters of
// pictures can watch it through weak pointers.
struct PictureMaker::Pool {
    size_t pixelCount = 0;
    std::vector<std::unique_ptr<uint32_t[]>> free;
};

PictureMaker::PictureMaker() : pool_(std::make_shared<Pool>()), layout_(std::make_unique<Layout>()) {}

// Defined here because destroying `layout_` needs the complete `Layout`.
PictureMaker::~PictureMaker() = default;

std::shared_ptr<uint32_t> PictureMaker::pixelBuffer(size_t pixelCount) {
    // A new size drops the free buffers. Only the count matters: 640x480 and 480x640 both need
    // 307200 pixels and share buffers.
    if (pool_->pixelCount != pixelCount) *pool_ = Pool{.pixelCount = pixelCount};
    std::unique_ptr<uint32_t[]> block;
    if (pool_->free.empty()) {
        // The pixels are left unset, and a reused buffer still holds an older frame, so the caller
        // must fill all that it declares as made.
        block = std::make_unique_for_overwrite<uint32_t[]>(pixelCount);
    } else {
        block = std::move(pool_->free.back());
        pool_->free.pop_back();
    }
    // A buffer comes back when the last picture that shows it goes, unless the movie has gone or changed.
    const std::weak_ptr<Pool> home = pool_;
    // Taking the pixels into `returned` first means they are freed on every path that does not put
    // them back: the maker gone, another size, or three buffers already free. The deleter changes
    // the pool on whichever thread drops the last picture, so that must not overlap with `make`.
    return {block.release(), [home, pixelCount](uint32_t* pixels) {
                std::unique_ptr<uint32_t[]> returned(pixels);
                const std::shared_ptr<Pool> pool = home.lock();
                if (pool && pool->pixelCount == pixelCount && pool->free.size() < kKeptBuffers)
                    pool->free.push_back(std::move(returned));
            }};
}

Picture PictureMaker::make(GstBuffer* buffer, GstCaps* caps, FramePart wanted) {
    const GstVideoInfo* info = layout_->of(caps);
    const std::shared_ptr<MappedFrame> mapped = info ? MappedFrame::map(buffer, *info) : nullptr;
    if (!mapped) return {};
    const GstVideoFrame& frame = mapped->frame;
    Picture picture{.width = GST_VIDEO_FRAME_WIDTH(&frame), .height = GST_VIDEO_FRAME_HEIGHT(&frame)};
    picture.made = {0, 0, picture.width, picture.height};
    const size_t rowBytes = size_t(picture.width) * kBytesPerPixel;
    const size_t pixelCount = size_t(picture.width) * size_t(picture.height);

    if (GST_VIDEO_FRAME_FORMAT(&frame) == GST_VIDEO_FORMAT_BGRA) {
        // BGRA in memory is 0xAARRGGBB read as a little-endian word, opaque for a movie without alpha.
        const auto* rows = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const size_t stride = size_t(GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
        // A picture's rows lie exactly `width` pixels apart, so only unpadded rows can be shown in
        // place. At width 101 a row is 404 bytes; with a stride of 448 the frame is copied.
        if (stride == rowBytes) {
            // Points at the pixels but shares ownership of the mapping, so the decoded buffer
            // stays mapped until the last copy of this pointer goes.
            picture.pixels = std::shared_ptr<const uint32_t>(mapped, reinterpret_cast<const uint32_t*>(rows));
            return picture;
        }
        const std::shared_ptr<uint32_t> pixels = pixelBuffer(pixelCount);
        for (int32_t y = 0; y < picture.height; ++y)
            std::memcpy(pixels.get() + size_t(y) * size_t(picture.width), rows + size_t(y) * stride, rowBytes);
        picture.pixels = pixels;
        return picture;
    }

    const GstVideoFormat format = GST_VIDEO_FRAME_FORMAT(&frame);
    if (format != GST_VIDEO_FORMAT_I420 && format != GST_VIDEO_FORMAT_YV12) return {};
    // Only the part that is shown is converted, from an even row and column, which share their chroma.
    if (!wanted.empty()) {
        // Clearing the lowest bit only moves left and up, so the part still covers what was
        // wanted: {5, 3, 50, 40} becomes {4, 2, 50, 40}.
        picture.made = {std::clamp(wanted.left, 0, picture.width) & ~1, std::clamp(wanted.top, 0, picture.height) & ~1,
                        std::clamp(wanted.right, 0, picture.width), std::clamp(wanted.bottom, 0, picture.height)};
        // A part wholly outside the frame clamps to nothing, as columns 700 to 800 do at width
        // 640; the whole frame is made instead.
        if (picture.made.empty()) picture.made = {0, 0, picture.width, picture.height};
    }
    const FramePart& part = picture.made;
    // The buffer spans the whole frame even for a small part, so each pixel keeps its place: a
    // part at {4, 2} in a frame 640 wide starts at index 1284. Pixels outside `made` have no
    // defined content.
    const std::shared_ptr<uint32_t> pixels = pixelBuffer(pixelCount);
    // The host draws from the picture as soon as it has it.
    convertPart(frame, part, pixels.get() + ptrdiff_t(part.top) * picture.width + part.left, picture.width,
                YuvStores::Cached);
    picture.pixels = pixels;
    return picture;
}

std::optional<FrameSize> PictureMaker::makeInto(GstBuffer* buffer, GstCaps* caps, const FramePart& part,
                                                uint32_t* target, int32_t stride) {
    // Here an empty part is refused, while `make` takes it for the whole frame.
    if (!target || part.empty()) return std::nullopt;
    const std::shared_ptr<const HeldFrame> held = hold(buffer, caps);
    if (!held || !held->write(part, target, stride)) return std::nullopt;
    return held->size();
}

std::shared_ptr<const HeldFrame> PictureMaker::hold(GstBuffer* buffer, GstCaps* caps) {
    const GstVideoInfo* info = layout_->of(caps);
    std::shared_ptr<MappedFrame> mapped = info ? MappedFrame::map(buffer, *info) : nullptr;
    if (!mapped) return nullptr;
    const GstVideoFormat format = GST_VIDEO_FRAME_FORMAT(&mapped->frame);
    // Checked once here, so that `write` has only to tell BGRA from the two planar formats.
    if (format != GST_VIDEO_FORMAT_BGRA && format != GST_VIDEO_FORMAT_I420 && format != GST_VIDEO_FORMAT_YV12)
        return nullptr;
    return std::make_shared<const HeldFrame>(std::move(mapped));
}

// `mapped` must not be null, since `size` and `write` use it unchecked. It is all the frame needs,
// so it may outlive the maker.
HeldFrame::HeldFrame(std::shared_ptr<const MappedFrame> mapped) : mapped_(std::move(mapped)) {}

FrameSize HeldFrame::size() const {
    return {GST_VIDEO_FRAME_WIDTH(&mapped_->frame), GST_VIDEO_FRAME_HEIGHT(&mapped_->frame)};
}

bool HeldFrame::write(const FramePart& part, uint32_t* target, int32_t stride) const {
    const GstVideoFrame& frame = mapped_->frame;
    const FrameSize whole = size();
    // Unlike in `make`, the part is neither clamped nor moved to even edges, because `target` may
    // have room for just the pixels asked for.
    if (!target || part.empty() || !FramePart{0, 0, whole.width, whole.height}.contains(part)) return false;
    if (GST_VIDEO_FRAME_FORMAT(&frame) == GST_VIDEO_FORMAT_BGRA) {
        const auto* rows = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const size_t rowStride = size_t(GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
        const size_t rowBytes = size_t(part.right - part.left) * kBytesPerPixel;
        // `stride` counts pixels and `rowStride` bytes. For the part {10, 20, 30, 25}, frame rows
        // 20 to 24 go to target rows 0 to 4, 80 bytes each, read from byte 40 of the row.
        for (int32_t y = part.top; y < part.bottom; ++y)
            std::memcpy(target + ptrdiff_t(y - part.top) * stride,
                        rows + size_t(y) * rowStride + size_t(part.left) * kBytesPerPixel, rowBytes);
        return true;
    }
    // The part is written where it shows, once a frame.
    convertPart(frame, part, target, stride, YuvStores::Streamed);
    return true;
}

}  // namespace movies
