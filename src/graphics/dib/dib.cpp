#include "graphics/dib/dib.h"

#include <cstdlib>

#include "platform/base/arithmetic.h"
#include "platform/base/enums.h"

namespace loom {
namespace {

constexpr size_t kChannelMasksSize = sizeof(DibFormat::channelMasks);
constexpr size_t kAbsurdSize = size_t{1} << 48;

}  // namespace

Size DibHeader::pixelSize() const { return {width, saturate<int32_t>(std::abs(int64_t{height}))}; }

DibHeader readDibHeader(ByteReader& in) {
    return {.size = in.u32(),
            .width = in.i32(),
            .height = in.i32(),
            .planes = in.u16(),
            .bitCount = in.u16(),
            .compression = DibCompression(in.u32()),
            .imageSize = in.u32(),
            .xPixelsPerMeter = in.i32(),
            .yPixelsPerMeter = in.i32(),
            .colorsUsed = in.u32(),
            .colorsImportant = in.u32()};
}

void writeDibHeader(ByteWriter& out, const DibHeader& header) {
    out.u32(header.size).i32(header.width).i32(header.height).u16(header.planes).u16(header.bitCount);
    out.u32(raw(header.compression)).u32(header.imageSize);
    out.i32(header.xPixelsPerMeter).i32(header.yPixelsPerMeter);
    out.u32(header.colorsUsed).u32(header.colorsImportant);
}

std::vector<Color> readDibColors(ByteReader& in, size_t count) {
    if (count > in.remaining() / kDibColorSize) {
        in.fail();
        return {};
    }
    std::vector<Color> colors(count);
    for (Color& color : colors) color = Color::hex(in.u32());
    return colors;
}

void writeDibColors(ByteWriter& out, std::span<const Color> colors) {
    for (const Color color : colors) out.u32(color.toHex());
}

size_t dibColorCount(const DibHeader& header) {
    if (header.bitCount > 8) return 0;
    if (header.bitCount <= 1) return 2;
    const uint32_t all = header.bitCount <= 4 ? 16 : 256;
    return header.colorsUsed == 0 ? all : std::min(header.colorsUsed, all);
}

size_t dibPaletteSize(const DibHeader& header) {
    return header.hasChannelMasks() ? kChannelMasksSize : dibColorCount(header) * kDibColorSize;
}

size_t dibRowsSize(const DibHeader& header) {
    const Size size = header.pixelSize();
    if (size.empty()) return 0;
    const size_t rowSize = dibRowSize(size.width, header.bitCount);
    return rowSize > kAbsurdSize / size.height ? kAbsurdSize : rowSize * size.height;
}

bool dibBitsFit(const DibHeader& header, ByteView bits) {
    if (!isDibDepth(header.bitCount) || header.width < 0) return false;
    return header.isRunLengthCoded() || bits.size() >= dibRowsSize(header);
}

size_t dibImageSize(const DibHeader& header) {
    if (header.imageSize != 0) return header.imageSize;
    const size_t rows = dibRowsSize(header);
    return header.isRunLengthCoded() ? rows + rows / 2 : rows;
}

std::optional<DibView> dibUnpack(ByteView packed) {
    ByteReader in(packed);
    DibView dib;
    DibHeader& header = dib.header;
    header = readDibHeader(in);
    if (header.size < kDibHeaderSize) return std::nullopt;

    // The masks lie in the same place whether they follow a short header or are part of a long one.
    if (header.hasChannelMasks()) dib.channelMasks = {in.u32(), in.u32(), in.u32()};
    if (header.size > in.position()) in.seek(header.size);
    header.size = kDibHeaderSize;
    dib.colors = readDibColors(in, dibColorCount(header));
    // Above 8 bits the colours used, when counted, are a table that no pixel names; it lies before the
    // pixels all the same, and the view holds none, as its header then says.
    if (header.bitCount > 8 && !header.hasChannelMasks()) {
        static_cast<void>(readDibColors(in, header.colorsUsed));
        header.colorsUsed = 0;
    }
    if (!in.ok()) return std::nullopt;

    const size_t wanted = std::max(dibImageSize(header), header.isRunLengthCoded() ? 0 : dibRowsSize(header));
    dib.bits = in.bytes(std::min(wanted, in.remaining()));
    return dib;
}

Bytes dibPack(const DibView& dib) {
    ByteWriter out;
    writeDibHeader(out, dib.header);
    if (dib.header.hasChannelMasks()) {
        for (const uint32_t mask : dib.channelMasks) out.u32(mask);
    }
    std::vector<Color> colors = dib.colors;
    colors.resize(dibColorCount(dib.header));
    writeDibColors(out, colors);
    return out.bytes(dib.bits).take();
}

Bytes dibFileBytes(const DibView& image) {
    constexpr size_t kFileHeaderSize = 14;
    constexpr uint32_t kChannelMasksSize = 12;
    // The packed form always has a header of 40 bytes, whatever the stored one said, and counts the colours
    // that it holds, since a reader refuses a file that counts more than its depth has; nor does a reader
    // take a file of more or fewer planes than one, which a damaged stored header can say and still draw.
    DibView dib = image;
    dib.header.size = kDibHeaderSize;
    dib.header.planes = 1;
    if (dib.header.bitCount <= 8 && dib.header.colorsUsed != 0)
        dib.header.colorsUsed = uint32_t(dibColorCount(dib.header));
    const Bytes packed = dibPack(dib);
    const uint32_t table = dib.header.hasChannelMasks() ? kChannelMasksSize
                                                        : uint32_t(dibColorCount(dib.header) * kDibColorSize);
    const uint32_t bitsOffset = uint32_t(kFileHeaderSize) + dib.header.size + table;
    ByteWriter out;
    out.bytes(asBytes("BM")).u32(uint32_t(kFileHeaderSize + packed.size())).u16(0).u16(0).u32(bitsOffset);
    out.bytes(packed);
    return out.take();
}

Palette dibMakePalette(const DibFormat& dib) {
    std::vector<PaletteEntry> entries;
    for (const Color color : dib.colors) entries.push_back(PaletteEntry::of(color));
    return Palette(std::move(entries));
}

Bytes dibPaletteMap(const DibFormat& dib, const Palette& palette) {
    Bytes indexes;
    for (const Color color : dib.colors) indexes.push_back(palette.nearestIndex(color));
    return indexes;
}

}  // namespace loom
