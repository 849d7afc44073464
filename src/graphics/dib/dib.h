#pragma once

// Device-independent bitmaps (DIBs). A packed one is a header, a colour table and the pixel rows.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/color.h"
#include "platform/drawing/dib_pixels.h"
#include "platform/drawing/palette.h"

namespace loom {

inline constexpr uint32_t kDibHeaderSize = 40;
inline constexpr size_t kDibColorSize = 4;

enum class DibCompression : uint32_t {
    None = 0,
    Rle8 = 1,
    Rle4 = 2,
    ChannelMasks = 3,  ///< Of 16 and 32 bits: three masks stand in the place of the colour table.
    MaskRle4 = 3,      ///< Of 1 bit: the rows' bytes are coded as 4-bit pixels.
    MaskRle8 = 4,      ///< Of 1 bit: the rows' bytes are coded as 8-bit pixels.
};

/// As stored; nothing in it is checked.
struct DibHeader {
    uint32_t size = kDibHeaderSize;
    int32_t width = 0;
    int32_t height = 0;  ///< Negative when the rows run from the top.
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    DibCompression compression = DibCompression::None;
    uint32_t imageSize = 0;
    int32_t xPixelsPerMeter = 0;
    int32_t yPixelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;

    Size pixelSize() const;
    Rect bounds() const { return Rect::at({}, pixelSize()); }
    bool hasChannelMasks() const { return compression == DibCompression::ChannelMasks && bitCount > 8; }
    bool isRunLengthCoded() const { return compression != DibCompression::None && !hasChannelMasks(); }

    friend bool operator==(const DibHeader&, const DibHeader&) = default;
};

/// The 40 bytes of the header; what a longer one has beyond them is not read or written.
DibHeader readDibHeader(ByteReader& in);
void writeDibHeader(ByteWriter& out, const DibHeader& header);

/// Entries of blue, green, red and 0. Reading fails `in` and gives none when there are fewer.
std::vector<Color> readDibColors(ByteReader& in, size_t count);
void writeDibColors(ByteWriter& out, std::span<const Color> colors);

/// The entries of the colour table: none above 8 bits, and always 2 for 1 bit.
size_t dibColorCount(const DibHeader& header);
/// A colour table of two entries, at any depth: such an image is drawn as a monochrome one.
inline bool dibHasTwoColors(const DibHeader& header) { return dibColorCount(header) == 2; }
/// The bytes between the header and the bits.
size_t dibPaletteSize(const DibHeader& header);
/// The bytes of all rows, uncompressed; more than any DIB can hold when the header is absurd.
size_t dibRowsSize(const DibHeader& header);
/// Whether the bits can be what the header says: a depth of DIBs, no negative width and, unless the rows are
/// coded, all of them.
bool dibBitsFit(const DibHeader& header, ByteView bits);
/// The header's image size; when that is 0, the size of the rows, and half as much again when they are coded.
size_t dibImageSize(const DibHeader& header);

/// What gives a DIB's bits their meaning.
struct DibFormat {
    DibHeader header;
    std::vector<Color> colors;
    std::array<uint32_t, 3> channelMasks{};  ///< Red, green and blue, when the header has them.
};

/// A DIB whose bits lie elsewhere. They are not trusted: every operation checks them against the header.
struct DibView : DibFormat {
    ByteView bits;
};

/// A DIB with bits of its own.
struct Dib : DibFormat {
    Bytes bits;

    operator DibView() const { return {*this, bits}; }
};

inline Dib dibCopy(const DibView& dib) { return {dib, copyOf(dib.bits)}; }

/// A DIB of 1 bit with black for 0 and white for 1, whatever its own colours are.
inline DibView dibAsBlackAndWhite(DibView dib) {
    dib.colors = {kBlack, kWhite};
    return dib;
}

/// Finds the parts of a packed DIB, whose header becomes one of 40 bytes; nothing when header or colour
/// table is cut short. The bits are at most `dibImageSize` bytes, or all the rows that the header asks for.
std::optional<DibView> dibUnpack(ByteView packed);
Bytes dibPack(const DibView& dib);
/// The bytes of a BMP file of the DIB: its 14-byte file header, then the packed DIB.
Bytes dibFileBytes(const DibView& dib);

/// The colour table as a palette; none for a DIB without one.
Palette dibMakePalette(const DibFormat& dib);
/// For each entry of the colour table, the index of the nearest colour of a palette.
Bytes dibPaletteMap(const DibFormat& dib, const Palette& palette);

}  // namespace loom
