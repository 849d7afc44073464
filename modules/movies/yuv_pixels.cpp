#include "yuv_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace movies {

namespace {

// Colours are worked out in 16-bit lanes with six bits of fraction; sums saturate, which the clamp to a
// byte would have done anyway.
constexpr int kFractionBits = 6;
constexpr double kOne = 1 << kFractionBits;
constexpr int kChromaZero = 128;
constexpr int kLimitedLumaBlack = 16;
constexpr double kLimitedLumaSpan = 219;
constexpr double kLimitedChromaSpan = 224;
constexpr double kFullSpan = 255;
// The luma term is the high half of (Y - black) * 256 times a 16-bit factor, as a vector high multiply
// gives it, which keeps the luma scale more exactly than six bits of fraction would.
constexpr int kLumaShift = 8;
constexpr double kLumaFactorUnit = double(1 << 16) / double(1 << kLumaShift);

struct Coefficients {
    int lumaBlack;   ///< the luma term of black, taken off after scaling so that darker luma stays darker
    int lumaFactor;  ///< the luma scale in fixed point, times `kLumaFactorUnit`
    int redFromV, greenFromU, greenFromV, blueFromU;
};

Coefficients coefficientsOf(const YuvMatrix& matrix) {
    const double kr = matrix.redWeight;
    const double kb = matrix.blueWeight;
    const double kg = 1.0 - kr - kb;
    const double lumaScale = matrix.fullRange ? 1.0 : kFullSpan / kLimitedLumaSpan;
    const double chromaScale = matrix.fullRange ? 1.0 : kFullSpan / kLimitedChromaSpan;
    const auto fixed = [](double value) { return int(std::lround(value * kOne)); };
    return {.lumaBlack = matrix.fullRange ? 0 : fixed(kLimitedLumaBlack * lumaScale),
            .lumaFactor = int(std::lround(lumaScale * kOne * kLumaFactorUnit)),
            .redFromV = fixed(chromaScale * 2 * (1 - kr)),
            .greenFromU = fixed(-chromaScale * 2 * (1 - kb) * kb / kg),
            .greenFromV = fixed(-chromaScale * 2 * (1 - kr) * kr / kg),
            .blueFromU = fixed(chromaScale * 2 * (1 - kb))};
}

int saturate16(int value) { return std::clamp(value, -32768, 32767); }

uint32_t channel(int luma, int chroma) {
    return uint32_t(std::clamp(saturate16(luma + chroma + (1 << (kFractionBits - 1))) >> kFractionBits, 0, 255));
}

/// The pixels from `x` to the end of one row, one at a time.
void convertTail(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint32_t* out, int32_t x, int32_t width,
                 const Coefficients& k) {
    for (; x < width; ++x) {
        const int yTerm = ((int(luma[x]) << kLumaShift) * k.lumaFactor >> 16) - k.lumaBlack;
        const int cu = int(u[x / 2]) - kChromaZero;
        const int cv = int(v[x / 2]) - kChromaZero;
        out[x] = 0xFF000000u | channel(yTerm, k.redFromV * cv) << 16 |
                 channel(yTerm, saturate16(k.greenFromU * cu + k.greenFromV * cv)) << 8 | channel(yTerm, k.blueFromU * cu);
    }
}

#if defined(__x86_64__)

/// The coefficients in vectors of sixteen 16-bit lanes.
struct WideCoefficients {
    __m256i black, lumaFactor, redFromV, greenFromU, greenFromV, blueFromU;
};

constexpr int32_t kWidePixels = 32;
constexpr uintptr_t kCacheLineBytes = 64;

/// Stores the four pixels of the first half at `out` and those of the second half sixteen pixels further on,
/// where the block's order puts them. Where the vector unit works a half at a time, storing the halves apart
/// costs less than shuffling pixels across them.
template <YuvStores kStores>
__attribute__((target("avx2"), always_inline)) inline void storeHalves(uint32_t* out, __m256i pixels) {
    auto* low = reinterpret_cast<__m128i*>(out);
    auto* high = reinterpret_cast<__m128i*>(out + 16);
    if constexpr (kStores == YuvStores::Streamed) {
        _mm_stream_si128(low, _mm256_castsi256_si128(pixels));
        _mm_stream_si128(high, _mm256_extracti128_si256(pixels, 1));
    } else {
        _mm_storeu_si128(low, _mm256_castsi256_si128(pixels));
        _mm_storeu_si128(high, _mm256_extracti128_si256(pixels, 1));
    }
}

/// The chroma of pixels 0-15 in the first half and of 16-31 in the second, less its zero, widened within
/// each half from a copy of its sixteen bytes in both.
__attribute__((target("avx2"))) inline __m256i wideChroma(const uint8_t* plane) {
    const __m256i widen = _mm256_setr_epi8(0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1,  //
                                           8, -1, 9, -1, 10, -1, 11, -1, 12, -1, 13, -1, 14, -1, 15, -1);
    const __m256i both = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plane)));
    return _mm256_sub_epi16(_mm256_shuffle_epi8(both, widen), _mm256_set1_epi16(kChromaZero));
}

/// One channel's bytes: in each half, those of the even pixels and then those of the odd ones.
__attribute__((target("avx2"))) inline __m256i wideBytes(__m256i yEven, __m256i yOdd, __m256i chroma) {
    return _mm256_packus_epi16(_mm256_srai_epi16(_mm256_adds_epi16(yEven, chroma), kFractionBits),
                               _mm256_srai_epi16(_mm256_adds_epi16(yOdd, chroma), kFractionBits));
}

/// Thirty-two pixels, 0-15 in the first half of the vector unit and 16-31 in the second, which never trade
/// lanes. The luma is split into the even pixels and the odd ones, so that each chroma term serves its pair
/// without being doubled, and the two are woven together again as the pixels are built. A streamed block
/// starts on a cache line.
template <YuvStores kStores>
__attribute__((target("avx2"), always_inline)) inline void convertWideBlock(const uint8_t* luma, const uint8_t* u,
                                                                            const uint8_t* v, uint32_t* out,
                                                                            const WideCoefficients& k) {
    const __m256i y8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma));
    const __m256i yEven = _mm256_sub_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(y8, 8), k.lumaFactor), k.black);
    const __m256i yOdd = _mm256_sub_epi16(
        _mm256_mulhi_epu16(_mm256_and_si256(y8, _mm256_set1_epi16(short(0xFF00))), k.lumaFactor), k.black);
    const __m256i cu = wideChroma(u);
    const __m256i cv = wideChroma(v);
    // Each half: the even pixels' bytes, then the odd ones'.
    const __m256i red = wideBytes(yEven, yOdd, _mm256_mullo_epi16(cv, k.redFromV));
    const __m256i green = wideBytes(
        yEven, yOdd, _mm256_adds_epi16(_mm256_mullo_epi16(cu, k.greenFromU), _mm256_mullo_epi16(cv, k.greenFromV)));
    const __m256i blue = wideBytes(yEven, yOdd, _mm256_mullo_epi16(cu, k.blueFromU));
    const __m256i opaque = _mm256_set1_epi8(char(0xFF));
    const __m256i blueGreenEven = _mm256_unpacklo_epi8(blue, green);
    const __m256i blueGreenOdd = _mm256_unpackhi_epi8(blue, green);
    const __m256i redAlphaEven = _mm256_unpacklo_epi8(red, opaque);
    const __m256i redAlphaOdd = _mm256_unpackhi_epi8(red, opaque);
    const __m256i even0 = _mm256_unpacklo_epi16(blueGreenEven, redAlphaEven);  // 0, 2, 4, 6 | 16 ...
    const __m256i even1 = _mm256_unpackhi_epi16(blueGreenEven, redAlphaEven);  // 8, 10, 12, 14 | 24 ...
    const __m256i odd0 = _mm256_unpacklo_epi16(blueGreenOdd, redAlphaOdd);
    const __m256i odd1 = _mm256_unpackhi_epi16(blueGreenOdd, redAlphaOdd);
    storeHalves<kStores>(out, _mm256_unpacklo_epi32(even0, odd0));
    storeHalves<kStores>(out + 4, _mm256_unpackhi_epi32(even0, odd0));
    storeHalves<kStores>(out + 8, _mm256_unpacklo_epi32(even1, odd1));
    storeHalves<kStores>(out + 12, _mm256_unpackhi_epi32(even1, odd1));
}

/// Writes `count` pixels of the block that starts `from` pixels before `out`, through a block of its own.
__attribute__((target("avx2"))) void convertWideBlockPart(const uint8_t* luma, const uint8_t* u, const uint8_t* v,
                                                          uint32_t* out, int32_t from, int32_t count,
                                                          const WideCoefficients& k) {
    alignas(32) uint32_t block[kWidePixels];
    convertWideBlock<YuvStores::Cached>(luma, u, v, block, k);
    std::memcpy(out, block + from, size_t(count) * sizeof(uint32_t));
}

/// A row streamed: whole cache lines by blocks, and the pixels before the first and after the last stored
/// through the caches. Those share their lines with pixels that are not written, and a line only partly
/// streamed reaches memory as a slow partial write, which costs far more than reading the line first; nor
/// is any line both cached and streamed, which costs more than either. Returns where it stopped, or none
/// where the lines do not start on the first pixel of a pair.
__attribute__((target("avx2"))) std::optional<int32_t> streamWideRun(const uint8_t* luma, const uint8_t* u,
                                                                     const uint8_t* v, uint32_t* out,
                                                                     int32_t width, const WideCoefficients& k) {
    const auto offset = reinterpret_cast<uintptr_t>(out) % kCacheLineBytes;
    const auto lead = int32_t((kCacheLineBytes - offset) % kCacheLineBytes / sizeof(uint32_t));
    if (lead % 2 != 0 || lead + kWidePixels > width) return std::nullopt;
    if (lead > 0) convertWideBlockPart(luma, u, v, out, 0, lead, k);
    int32_t x = lead;
    for (; x + kWidePixels <= width; x += kWidePixels)
        convertWideBlock<YuvStores::Streamed>(luma + x, u + x / 2, v + x / 2, out + x, k);
    const int32_t last = width - kWidePixels;
    if (x < width && last % 2 == 0) {
        convertWideBlockPart(luma + last, u + last / 2, v + last / 2, out + x, x - last, width - x, k);
        x = width;
    }
    return x;
}

/// Thirty-two pixels at a time where the processor can; returns where it stopped.
__attribute__((target("avx2"))) int32_t convertWideRun(const uint8_t* luma, const uint8_t* u, const uint8_t* v,
                                                       uint32_t* out, int32_t width, const Coefficients& k,
                                                       YuvStores stores) {
    const WideCoefficients wide{.black = _mm256_set1_epi16(short(k.lumaBlack - (1 << (kFractionBits - 1)))),
                                .lumaFactor = _mm256_set1_epi16(short(k.lumaFactor)),
                                .redFromV = _mm256_set1_epi16(short(k.redFromV)),
                                .greenFromU = _mm256_set1_epi16(short(k.greenFromU)),
                                .greenFromV = _mm256_set1_epi16(short(k.greenFromV)),
                                .blueFromU = _mm256_set1_epi16(short(k.blueFromU))};
    if (stores == YuvStores::Streamed) {
        if (const std::optional<int32_t> streamed = streamWideRun(luma, u, v, out, width, wide)) return *streamed;
    }
    int32_t x = 0;
    for (; x + kWidePixels <= width; x += kWidePixels)
        convertWideBlock<YuvStores::Cached>(luma + x, u + x / 2, v + x / 2, out + x, wide);
    return x;
}

/// Sixteen pixels at a time, as many as the row holds; returns where it stopped.
int32_t convertRun(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint32_t* out, int32_t width,
                   const Coefficients& k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi8(char(0xFF));
    const __m128i chromaZero = _mm_set1_epi16(kChromaZero);
    const __m128i black = _mm_set1_epi16(short(k.lumaBlack - (1 << (kFractionBits - 1))));
    const __m128i lumaFactor = _mm_set1_epi16(short(k.lumaFactor));
    const __m128i redFromV = _mm_set1_epi16(short(k.redFromV));
    const __m128i greenFromU = _mm_set1_epi16(short(k.greenFromU));
    const __m128i greenFromV = _mm_set1_epi16(short(k.greenFromV));
    const __m128i blueFromU = _mm_set1_epi16(short(k.blueFromU));
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x));
        const __m128i yLow = _mm_sub_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, y8), lumaFactor), black);
        const __m128i yHigh = _mm_sub_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, y8), lumaFactor), black);
        const __m128i cu = _mm_sub_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)), zero), chromaZero);
        const __m128i cv = _mm_sub_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)), zero), chromaZero);
        // Each chroma term serves two neighbouring pixels.
        const auto toBytes = [&](__m128i chroma) {
            const __m128i low = _mm_srai_epi16(_mm_adds_epi16(yLow, _mm_unpacklo_epi16(chroma, chroma)), kFractionBits);
            const __m128i high = _mm_srai_epi16(_mm_adds_epi16(yHigh, _mm_unpackhi_epi16(chroma, chroma)), kFractionBits);
            return _mm_packus_epi16(low, high);
        };
        const __m128i red = toBytes(_mm_mullo_epi16(cv, redFromV));
        const __m128i green = toBytes(_mm_adds_epi16(_mm_mullo_epi16(cu, greenFromU), _mm_mullo_epi16(cv, greenFromV)));
        const __m128i blue = toBytes(_mm_mullo_epi16(cu, blueFromU));
        const __m128i blueGreenLow = _mm_unpacklo_epi8(blue, green);
        const __m128i blueGreenHigh = _mm_unpackhi_epi8(blue, green);
        const __m128i redAlphaLow = _mm_unpacklo_epi8(red, opaque);
        const __m128i redAlphaHigh = _mm_unpackhi_epi8(red, opaque);
        auto* to = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(blueGreenLow, redAlphaLow));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(blueGreenLow, redAlphaLow));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(blueGreenHigh, redAlphaHigh));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(blueGreenHigh, redAlphaHigh));
    }
    return x;
}
/// Asks for the lines of a row that open each of its pages, and for its last line, to be fetched. A streamed
/// store to a page that the processor's translation cache lacks waits for the page walk, and the stores behind
/// it wait too; a fetch has the walk done early, while the row before is converted. The row's first and last
/// lines are also the ones stored through the caches where the row does not start on a cache line. Inlined,
/// since the compiler drops a call of its own that only fetches.
__attribute__((always_inline)) inline void fetchRowAhead(const uint32_t* row, int32_t width) {
    constexpr uintptr_t kPageBytes = 4096;
    const auto first = reinterpret_cast<uintptr_t>(row);
    const uintptr_t last = first + uintptr_t(width) * sizeof(uint32_t) - 1;
    _mm_prefetch(reinterpret_cast<const char*>(first), _MM_HINT_T0);
    for (uintptr_t page = (first | (kPageBytes - 1)) + 1; page <= last; page += kPageBytes)
        _mm_prefetch(reinterpret_cast<const char*>(page), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(last), _MM_HINT_T0);
}
/// Asks for the lines of `bytes` of a source row to be fetched, while the row before is converted: a decoded
/// frame has most likely left the caches since the decoder wrote it.
__attribute__((always_inline)) inline void fetchSourceAhead(const uint8_t* row, int32_t bytes) {
    const uintptr_t end = reinterpret_cast<uintptr_t>(row) + uintptr_t(bytes);
    for (uintptr_t line = reinterpret_cast<uintptr_t>(row) & ~(kCacheLineBytes - 1); line < end;
         line += kCacheLineBytes)
        _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
}
YuvPath fastestOfProcessor() { return __builtin_cpu_supports("avx2") ? YuvPath::Avx2 : YuvPath::Sse2; }
/// Streamed pixels reach memory before anything that follows.
void endStreaming() { _mm_sfence(); }
#else
int32_t convertRun(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t*, int32_t, const Coefficients&) {
    return 0;
}
int32_t convertWideRun(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t*, int32_t, const Coefficients&,
                       YuvStores) {
    return 0;
}
void fetchRowAhead(const uint32_t*, int32_t) {}
void fetchSourceAhead(const uint8_t*, int32_t) {}
YuvPath fastestOfProcessor() { return YuvPath::Plain; }
void endStreaming() {}
#endif

}  // namespace

YuvPath fastestYuvPath() {
    static const YuvPath fastest = fastestOfProcessor();
    return fastest;
}

void convertYuv420(const YuvPlanes& planes, const YuvMatrix& matrix, uint32_t* pixels, int32_t pixelStride,
                   YuvStores stores, YuvPath path) {
    const Coefficients k = coefficientsOf(matrix);
    path = std::min(path, fastestYuvPath());
    const bool streamed = path == YuvPath::Avx2 && stores == YuvStores::Streamed;
    if (streamed && planes.width > 0 && planes.height > 0) fetchRowAhead(pixels, planes.width);
    for (int32_t row = 0; row < planes.height; ++row) {
        const uint8_t* luma = planes.luma + std::ptrdiff_t(row) * planes.lumaStride;
        const std::ptrdiff_t chromaRow = std::ptrdiff_t((row + int32_t(planes.oddRow)) / 2) * planes.chromaStride;
        const uint8_t* u = planes.blue + chromaRow;
        const uint8_t* v = planes.red + chromaRow;
        uint32_t* out = pixels + std::ptrdiff_t(row) * pixelStride;
        if (path >= YuvPath::Sse2 && planes.width > 0 && row + 1 < planes.height) {
            if (streamed) fetchRowAhead(out + pixelStride, planes.width);
            fetchSourceAhead(luma + planes.lumaStride, planes.width);
            // The next row starts a row of chroma.
            if ((row + int32_t(planes.oddRow)) % 2 != 0) {
                const int32_t chromaBytes = (planes.width + int32_t(planes.oddColumn) + 1) / 2;
                fetchSourceAhead(u + planes.chromaStride, chromaBytes);
                fetchSourceAhead(v + planes.chromaStride, chromaBytes);
            }
        }
        int32_t width = planes.width;
        if (planes.oddColumn && width > 0) {
            // The first pixel ends its pair; from the next one on, pairs start where the runs expect.
            convertTail(luma, u, v, out, 0, 1, k);
            ++luma, ++u, ++v, ++out, --width;
        }
        int32_t x = 0;
        if (path == YuvPath::Avx2) x = convertWideRun(luma, u, v, out, width, k, stores);
        if (path >= YuvPath::Sse2) x += convertRun(luma + x, u + x / 2, v + x / 2, out + x, width - x, k);
        convertTail(luma, u, v, out, x, width, k);
    }
    if (streamed) endStreaming();
}

}  // namespace movies
