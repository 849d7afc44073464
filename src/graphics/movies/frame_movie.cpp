/*
 * Converts the header and the property of a frame movie to and from their stored bytes, and
 * matches a palette's colours to an installed one. The header carries offsets to its tables:
 * encoding works them out before writing anything, and decoding follows the stored offsets after
 * testing that the frame, palette and index tables fit the record. Both directions must keep the
 * same field order and widths, since the bytes carry no field marks.
 */
#include "graphics/movies/frame_movie.h"

namespace loom {
namespace {

// Counts and palette size take 8 bytes, offsets, flags and hash reach byte 34, and 14 zero bytes
// fill up to 48.
constexpr size_t kHeaderSize = 48;
// Flags 2, rectangle 8, palette 2 and two places of 10 bytes each make 32.
constexpr size_t kEntrySize = 32;
constexpr size_t kPaletteBytes = kFramePaletteEntries * kDibColorSize;
constexpr uint16_t kKeyFramesOnly = 0x1;
constexpr size_t kHeaderTrailer = 14;

constexpr size_t kPropertyRateAt = 34;

void writePlace(ByteWriter& out, const FramePlace& place) {
    out.u16(place.chunk).u32(place.offset).u32(place.length);
}

FramePlace readPlace(ByteReader& in) {
    FramePlace place;
    place.chunk = in.u16();
    place.offset = in.u32();
    place.length = in.u32();
    return place;
}

/// Whether the record holds `count` entries of `size` bytes from `at`, so that a damaged count is refused
/// before room is made for its entries.
bool holdsTable(ByteView stored, uint32_t at, size_t count, size_t size) {
    // Dividing the room left avoids a product that could overflow. From offset 48 in a record of
    // 100 bytes, 52 remain, so one entry of 32 fits and two are refused. An empty table passes
    // with any offset.
    return count == 0 || (at <= stored.size() && count <= (stored.size() - at) / size);
}

}  // namespace

Bytes FrameMovieHeader::encode() const {
    // Two frames and one palette put the bitmap header at 48 + 64 = 112, the palette, after a DIB
    // header of 40 bytes, at 152, and the index table at 1176.
    const size_t frameTable = kHeaderSize;
    const size_t secondTable = frameTable + kEntrySize * frames.size();
    const size_t bitmapHeader = secondTable;  // the second table is always empty
    const size_t paletteTable = bitmapHeader + kDibHeaderSize;
    const size_t indexTable = paletteTable + palettes.size() * kPaletteBytes;
    ByteWriter out;
    out.u16(uint16_t(frames.size())).u16(0).u16(uint16_t(palettes.size())).u16(uint16_t(kPaletteBytes));
    out.u32(uint32_t(frameTable)).u32(uint32_t(secondTable)).u32(uint32_t(bitmapHeader));
    out.u32(uint32_t(paletteTable)).u16(keyFramesOnly ? kKeyFramesOnly : 0).u32(paletteHash);
    out.u32(uint32_t(indexTable)).zeros(kHeaderTrailer);
    for (const FrameEntry& entry : frames) {
        out.u16(entry.flags.bits()).rect16(entry.changed).u16(entry.palette);
        writePlace(out, entry.image);
        writePlace(out, entry.matte);
    }
    writeDibHeader(out, frameHeader);
    for (const std::vector<Color>& palette : palettes) {
        writeDibColors(out, palette);
        // Padding to 256 entries keeps the following tables at their computed offsets. A palette
        // must not hold more, or the unsigned difference wraps.
        out.zeros(kPaletteBytes - palette.size() * kDibColorSize);
    }
    // There must be one table for each palette, because decoding reads as many tables as palettes.
    for (const std::vector<uint16_t>& table : indexTables) {
        for (size_t i = 0; i < kFramePaletteEntries; ++i) out.u16(i < table.size() ? table[i] : 0);
    }
    return out.take();
}

std::optional<FrameMovieHeader> FrameMovieHeader::decode(ByteView stored) {
    ByteReader in(stored);
    FrameMovieHeader header;
    const uint16_t frameCount = in.u16();
    in.u16();  // the second table's entries, always none as written
    const uint16_t paletteCount = in.u16();
    const uint16_t paletteSize = in.u16();
    const uint32_t frameTable = in.u32();
    in.u32();  // the second table, which nothing reads
    const uint32_t bitmapHeader = in.u32();
    const uint32_t paletteTable = in.u32();
    header.keyFramesOnly = (in.u16() & kKeyFramesOnly) != 0;
    header.paletteHash = in.u32();
    const uint32_t indexTable = in.u32();
    if (!in.ok() || paletteSize != kPaletteBytes) return std::nullopt;
    if (!holdsTable(stored, frameTable, frameCount, kEntrySize) ||
        !holdsTable(stored, paletteTable, paletteCount, kPaletteBytes) ||
        !holdsTable(stored, indexTable, paletteCount, kFramePaletteEntries * sizeof(uint16_t)))
        return std::nullopt;

    in.seek(frameTable);
    header.frames.resize(frameCount);
    for (FrameEntry& entry : header.frames) {
        entry.flags = Flags<FrameFlag>::fromBits(in.u16());
        entry.changed = in.rect16();
        entry.palette = in.u16();
        entry.image = readPlace(in);
        entry.matte = readPlace(in);
    }
    in.seek(bitmapHeader);
    header.frameHeader = readDibHeader(in);
    // Its coding and size are what the last frame's coding left there: each frame's entry tells its own,
    // and the frames are held as plain rows.
    header.frameHeader.compression = DibCompression::None;
    header.frameHeader.imageSize = 0;
    in.seek(paletteTable);
    for (uint16_t i = 0; i < paletteCount; ++i)
        header.palettes.push_back(readDibColors(in, kFramePaletteEntries));
    in.seek(indexTable);
    for (uint16_t i = 0; i < paletteCount; ++i) {
        std::vector<uint16_t>& table = header.indexTables.emplace_back(kFramePaletteEntries);
        for (uint16_t& index : table) index = in.u16();
    }
    if (!in.ok() || header.frameHeader.bitCount != kFrameBits) return std::nullopt;
    // The player looks up palettes by this index without a test of its own, so with two palettes
    // an entry naming 2 refuses the whole header.
    for (const FrameEntry& entry : header.frames)
        if (entry.palette >= paletteCount) return std::nullopt;
    return header;
}

Bytes FrameMovieProperty::encode() const {
    ByteWriter out;
    out.u16(kFrameMovieKind).i32(frameCount).u16(1).u16(0).u16(0);
    out.i16(width).i16(height).i16(width).i16(height).u16(loopFrame ? 1 : 0).i16(records);
    // The fields so far end at byte 24; zeros lead up to the rate at 34, and ten more after it
    // complete the 46 bytes.
    out.zeros(kPropertyRateAt - out.position()).i16(framesPerSecond).zeros(kSize - kPropertyRateAt - 2);
    return out.take();
}

std::optional<FrameMovieProperty> FrameMovieProperty::decode(ByteView stored) {
    ByteReader in(stored);
    if (in.u16() != kFrameMovieKind) return std::nullopt;
    FrameMovieProperty property;
    property.frameCount = in.i32();
    in.skip(10);  // 1, 0, 0 and the first copy of the size
    property.width = in.i16();
    property.height = in.i16();
    property.loopFrame = in.u16() != 0;
    property.records = in.i16();
    in.seek(kPropertyRateAt);
    property.framesPerSecond = in.i16();
    if (!in.ok()) return std::nullopt;
    return property;
}

std::vector<uint16_t> fmovieIndexTable(std::span<const Color> colors, const Palette& installed) {
    std::vector<uint16_t> table(kFramePaletteEntries);
    // Without an installed palette each index stays 0, as do the entries past the given colours:
    // 16 colours fill only 0 to 15.
    if (!installed) return table;
    for (size_t i = 0; i < colors.size() && i < table.size(); ++i)
        table[i] = uint16_t(installed.nearestIndex(colors[i]));
    return table;
}

}  // namespace loom
