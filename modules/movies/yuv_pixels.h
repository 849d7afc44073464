#pragma once

// Turns decoded frames of planar 4:2:0 YUV into opaque 32-bit pixels (0xFFRRGGBB) in one pass, with the
// colour matrix and range that the stream declares.

#include <cstdint>

namespace movies {

/// How a stream's luma and chroma make colours.
struct YuvMatrix {
    double redWeight = 0.299;   ///< Kr
    double blueWeight = 0.114;  ///< Kb
    bool fullRange = false;     ///< luma 0 to 255 and chroma about 128 ± 127, else luma 16 to 235
};

/// One frame's planes: the chroma planes have half the rows and half the columns (rounded up).
struct YuvPlanes {
    const uint8_t* luma;
    const uint8_t* blue;  ///< U
    const uint8_t* red;   ///< V
    int32_t lumaStride;
    int32_t chromaStride;
    int32_t width;
    int32_t height;
    /// Where the first pixel lies in the frame: on an odd column or row it shares its chroma with the
    /// pixel before it, at which the chroma planes then point.
    bool oddColumn = false;
    bool oddRow = false;
};

/// The ways through the conversion, plainest first. Each gives every pixel the same colour; the vector
/// ones only take more pixels at a time.
enum class YuvPath {
    Plain,  ///< a pixel at a time
    Sse2,   ///< sixteen pixels at a time
    Avx2,   ///< thirty-two pixels at a time
};

/// How the pixels are stored: kept in the processor's caches for whatever reads them next, or streamed past
/// them, for a frame written where it shows and not read back here, whose place has most likely left the
/// caches since the frame before. Only the widest way streams; the pixels are the same either way.
enum class YuvStores {
    Cached,
    Streamed,
};

/// The fastest way that this processor has, found once.
YuvPath fastestYuvPath();

/// Writes `height` rows of `width` pixels, `pixelStride` pixels apart. A path that the processor does not
/// have gives way to the fastest one that it has.
void convertYuv420(const YuvPlanes& planes, const YuvMatrix& matrix, uint32_t* pixels, int32_t pixelStride,
                   YuvStores stores = YuvStores::Cached, YuvPath path = fastestYuvPath());

}  // namespace movies
