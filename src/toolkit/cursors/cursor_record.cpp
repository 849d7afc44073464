/*
 * Converts cursors between the plane form, the stored record, the 16 by 16 record and the .cur
 * file. A record is five 16-bit numbers, for the hot spot, the size and the depth, followed by the
 * AND plane and then the image plane, so 32 by 32 pixels at one bit take 266 bytes. Parsing a .cur
 * file ends in such a record. Input that is too short is noticed after the reads, through the
 * state of the reader.
 */
#include "toolkit/cursors/cursor_record.h"

#include "core/files/fs_file.h"

namespace loom {
namespace {

constexpr int kSmallSide = 16;
constexpr int kFileSide = 32;
constexpr uint16_t kCursorFileType = 2;
constexpr uint32_t kBitmapHeaderSize = 40;
constexpr uint32_t kMonoColors = 2;
constexpr size_t kColorEntrySize = 4;

void writeHeader(ByteWriter& out, Point hotSpot, Size size, int bitsPerPixel) {
    out.point16(hotSpot).i16(size.width).i16(size.height).i16(bitsPerPixel);
}

/// The file has the bottom row first.
Bytes readFilePlane(ByteReader& in) {
    Bytes plane;
    for (int row = 0; row < kFileSide; ++row) {
        const ByteView bits = in.bytes(kFileSide / 8);
        // Putting each row in front reverses their order. A row of 32 one-bit pixels is 4 bytes,
        // which needs no padding.
        plane.insert(plane.begin(), bits.begin(), bits.end());
    }
    return plane;
}

/// Leaves the reader at the planes. The height that the header states counts both.
bool skipMonoBitmapHeader(ByteReader& in) {
    const uint32_t headerSize = in.u32();
    const Point size = in.point32();
    const uint16_t depth = in.skip(sizeof(uint16_t)).u16();
    const uint32_t compression = in.u32();
    const uint32_t colorsUsed = in.skip(3 * sizeof(uint32_t)).u32();
    // Zero colours used means the full palette of two, so with a 40-byte header the planes begin
    // at byte 48.
    in.seek(headerSize).skip((colorsUsed ? colorsUsed : kMonoColors) * kColorEntrySize);
    return headerSize >= kBitmapHeaderSize && size == Point{kFileSide, 2 * kFileSide} && depth == 1 &&
           compression == 0;
}

}  // namespace

Bytes cursCreateRecord(const CursorImage& image) {
    ByteWriter out;
    writeHeader(out, image.hotSpot, image.size, image.bitsPerPixel);
    return out.bytes(image.andPlane).bytes(image.imagePlane).take();
}

std::optional<CursorImage> cursParseRecord(ByteView record) {
    ByteReader in(record);
    // Braces evaluate from left to right, which keeps these reads in the order of the record.
    CursorImage image{in.point16(), {in.i16(), in.i16()}, in.i16()};
    // The row size is the width divided by 8, so a width of 12 would lose four pixels a row.
    if (image.size.empty() || image.size.width % 8 != 0 || image.bitsPerPixel < 1) return std::nullopt;
    const size_t planeSize = image.rowSize() * image.size.height;
    image.andPlane = copyOf(in.bytes(planeSize));
    image.imagePlane = copyOf(in.bytes(planeSize * image.bitsPerPixel));
    return in.ok() ? std::optional(std::move(image)) : std::nullopt;
}

std::optional<Bytes> cursCreateSmallRecord(ByteView record) {
    const std::optional<CursorImage> full = cursParseRecord(record);
    if (!full) return std::nullopt;
    Bytes image;
    Bytes mask;
    for (int row = 0; row < kSmallSide; ++row) {
        for (size_t column = 0; column < kSmallSide / 8; ++column) {
            const bool inside = row < full->size.height && column < full->rowSize();
            const size_t at = row * full->rowSize() + column;
            // The planes change meaning here: a mask bit marks an opaque pixel and an image bit a
            // black one. White, with AND 0 and image 1, gives image 0 and mask 1; a transparent
            // pixel, with AND 1 and image 0, gives 0 and 0. Bytes past the edge of a smaller
            // cursor are therefore transparent.
            image.push_back(inside ? ~full->imagePlane[at] ^ full->andPlane[at] : 0);
            mask.push_back(inside ? ~full->andPlane[at] : 0);
        }
    }
    const Point hotSpot{std::clamp(full->hotSpot.x, 0, kSmallSide),
                        std::clamp(full->hotSpot.y, 0, kSmallSide)};
    ByteWriter out;
    writeHeader(out, hotSpot, {kSmallSide, kSmallSide}, 1);
    out.bytes(image).bytes(mask);
    return out.u8(0).u8(hotSpot.y).u8(0).u8(hotSpot.x).take();  // Big-endian, vertical first.
}

std::optional<Bytes> cursParseCurFile(ByteView file) {
    ByteReader directory(file);
    const uint16_t type = directory.skip(sizeof(uint16_t)).u16();
    const uint16_t imageCount = directory.u16();
    const Point hotSpot = directory.skip(sizeof(uint32_t)).point16();
    const uint32_t imageSize = directory.u32();
    const uint32_t imageOffset = directory.u32();

    ByteReader in(directory.seek(imageOffset).bytes(imageSize));
    if (type != kCursorFileType || imageCount == 0 || !skipMonoBitmapHeader(in)) return std::nullopt;
    CursorImage image{hotSpot, {kFileSide, kFileSide}};
    // The file holds the image plane before the AND plane, the reverse of a record.
    image.imagePlane = readFilePlane(in);
    image.andPlane = readFilePlane(in);
    return in.ok() ? std::optional(cursCreateRecord(image)) : std::nullopt;
}

std::optional<Bytes> cursReadCurFile(const FileRef& file) {
    // The chooser previews whatever is selected, which may be huge; the first image lies near the start.
    constexpr size_t kMostRead = 1 << 20;
    Result<FsFile> opened = fsOpen(file);
    if (!opened) return std::nullopt;
    Bytes start(kMostRead);
    // Cuts the buffer to what was read, so the parser does not take the zeros behind a short file
    // for data. A failed read counts as zero bytes.
    start.resize(fsRead(*opened, start, 0).valueOr(0));
    fsClose(*opened);
    return cursParseCurFile(start);
}

}  // namespace loom
