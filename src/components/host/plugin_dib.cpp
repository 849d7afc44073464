// A plug-in's DIB, read from the plug-in's memory as far as its header says.
#include <cstring>

#include "components/host/draw_surfaces.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

// Of the headers that lay out a DIB, the longest.
constexpr uint32_t kLongestHeader = 124;

}  // namespace

std::optional<Dib> kovDibOf(const KovBitmapInfo* given, const void* bits) {
    // The header, its colours and the bits are read without trusting the plug-in's addresses.
    KovBitmapInfo read{};
    if (!given || !readModuleBytes(given, &read, kDibHeaderSize)) return std::nullopt;
    const KovBitmapInfo* header = &read;
    if (!bits || header->size < kDibHeaderSize || header->size > kLongestHeader ||
        !isDibDepth(header->bitCount) || header->width <= 0 || header->height == 0 ||
        header->height == INT32_MIN)
        return std::nullopt;
    // The colours of up to 8 bits, or the three channel masks of bit-field compression, follow the header.
    DibHeader layout{.size = header->size,
                     .width = header->width,
                     .height = header->height,
                     .bitCount = header->bitCount,
                     .compression = DibCompression(header->compression),
                     .imageSize = header->sizeImage,
                     .colorsUsed = header->colorsUsed};
    // Coded rows are as long as the header's image size says; without one nothing tells how far they go.
    if (layout.isRunLengthCoded() && layout.imageSize == 0) return std::nullopt;
    const size_t rows = layout.isRunLengthCoded() ? layout.imageSize : dibRowsSize(layout);
    // Above 8 bits no colours are taken over, and the copy counts none.
    if (kovDibColorCount(*header) == 0) layout.colorsUsed = 0;
    const size_t table = dibPaletteSize(layout);
    // A header may claim far more rows than the plug-in has: they are looked at before room is made for them.
    if (!moduleBytesReadable(bits, rows)) return std::nullopt;
    Bytes packed(kDibHeaderSize + table + rows);
    ByteWriter head;
    writeDibHeader(head, {.size = kDibHeaderSize,
                          .width = layout.width,
                          .height = layout.height,
                          .planes = header->planes,
                          .bitCount = layout.bitCount,
                          .compression = layout.compression,
                          .imageSize = layout.imageSize,
                          .colorsUsed = layout.colorsUsed,
                          .colorsImportant = header->colorsImportant});
    std::memcpy(packed.data(), head.view().data(), kDibHeaderSize);
    // The masks lie right after the first 40 bytes of any header; the colours after the whole header.
    const auto* from = reinterpret_cast<const uint8_t*>(given);
    if (!readModuleBytes(from + (layout.hasChannelMasks() ? kDibHeaderSize : header->size),
                         packed.data() + kDibHeaderSize, table) ||
        !readModuleBytes(bits, packed.data() + kDibHeaderSize + table, rows))
        return std::nullopt;
    const std::optional<DibView> view = dibUnpack(packed);
    if (!view) return std::nullopt;
    return dibCopy(*view);
}

}  // namespace loom
