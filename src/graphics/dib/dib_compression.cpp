// Whole DIBs and masks to and from their run-length coded form.

#include "graphics/dib/run_length.h"

namespace loom {
namespace {

/// A few bytes of a stream can claim a huge image.
constexpr size_t kLargestDecodedSize = size_t{1} << 27;

/// The header under which the rows of a mask are coded: they have the same bytes at the greater depth.
DibHeader maskAsPixelsOf(const DibHeader& mask, uint16_t bitCount) {
    const auto width = int32_t((int64_t{mask.width} + bitCount - 1) / bitCount);
    return {.width = width, .height = mask.height, .bitCount = bitCount};
}

/// What a stream decodes to; nothing when the coding does not fit the depth.
std::optional<DibHeader> streamHeaderOf(const DibHeader& header) {
    const auto is = [&](int bitCount, DibCompression compression) {
        return header.bitCount == bitCount && header.compression == compression;
    };
    if (is(8, DibCompression::Rle8) || is(4, DibCompression::Rle4)) return header;
    if (is(1, DibCompression::MaskRle8)) return maskAsPixelsOf(header, 8);
    if (is(1, DibCompression::MaskRle4)) return maskAsPixelsOf(header, 4);
    return std::nullopt;
}

/// Codes the rows in whichever way makes them smallest; of equal ones the first.
Dib codedInBestOf(Dib dib, std::initializer_list<DibCompression> ways) {
    DibHeader& header = dib.header;
    header.imageSize = dibImageSize(header);
    if (header.colorsUsed == 0) header.colorsUsed = dibColorCount(header);

    Bytes best;
    for (const DibCompression way : ways) {
        DibHeader coded = header;
        coded.compression = way;
        Bytes stream = dibEncodeRleBounded(*streamHeaderOf(coded), dib.bits, {}, header.imageSize - 1);
        if (stream.empty()) continue;
        best = std::move(stream);
        header.compression = way;
        header.imageSize = best.size();
    }
    if (!best.empty()) dib.bits = std::move(best);
    return dib;
}

}  // namespace

Dib dibCompressRle(Dib dib) {
    if (dib.header.compression != DibCompression::None || !dibSuitsRle(dib.header)) return dib;
    const DibCompression way = dib.header.bitCount == 8 ? DibCompression::Rle8 : DibCompression::Rle4;
    return codedInBestOf(std::move(dib), {way});
}

Dib dibCompressMask(Dib mask) {
    if (mask.header.compression != DibCompression::None || mask.header.bitCount != 1) return mask;
    return codedInBestOf(std::move(mask), {DibCompression::MaskRle8, DibCompression::MaskRle4});
}

bool dibIsWholeBmpStream(const DibView& dib) {
    const DibHeader& header = dib.header;
    const bool bmpCoding = (header.bitCount == 8 && header.compression == DibCompression::Rle8) ||
                           (header.bitCount == 4 && header.compression == DibCompression::Rle4);
    if (!bmpCoding || !dibSuitsRle(header) || dibRowsSize(header) > kLargestDecodedSize) return false;
    Bytes rows(dibRowsSize(header));
    return dibDecodeRle(dib.bits, rows, header);
}

std::optional<Dib> dibDecompress(const DibView& dib) {
    const std::optional<DibHeader> coded = streamHeaderOf(dib.header);
    if (!coded || !dibSuitsRle(*coded) || dibRowsSize(*coded) > kLargestDecodedSize) return std::nullopt;
    Dib plain{dib, Bytes(dibRowsSize(*coded))};
    plain.header.compression = DibCompression::None;
    plain.header.imageSize = plain.bits.size();
    dibDecodeRle(dib.bits, plain.bits, *coded);
    return plain;
}

Bytes dibExpandMono(const DibHeader& header, ByteView rows) {
    const Size size = header.pixelSize();
    const size_t inStride = dibRowSize(size.width, 1);
    if (size.empty() || rows.size() / inStride < size_t(size.height)) return {};
    const size_t outStride = dibRowSize(size.width, 8);
    Bytes out(outStride * size.height);
    for (size_t y = 0; y < size_t(size.height); ++y) {
        for (size_t x = 0; x < outStride; ++x) {
            const size_t pixel = std::min<size_t>(x, size.width - 1);
            const bool set = rows[y * inStride + pixel / 8] >> (7 - pixel % 8) & 1;
            out[y * outStride + x] = set ? UINT8_MAX : 0;
        }
    }
    return out;
}

}  // namespace loom
