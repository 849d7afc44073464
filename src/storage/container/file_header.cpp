/*
 * Turns the 74 bytes of a container's header into a `StorageFileHeader` and back. Reading finds
 * the byte order first, decodes the fields in the sequence in which they are stored, and then
 * tests them against each other and against the length of the file. Writing puts the same fields
 * in the same places, so the two functions must change together.
 */
#include "storage/container/file_header.h"

#include <algorithm>

namespace loom {
namespace {

constexpr int32_t kOldestFormat = 2;
/// Before this format, the directory follows the data and the header does not name its place.
constexpr int32_t kFormatWithDirectoryOffset = 4;
constexpr size_t kOrderFlagOffset = 56;
constexpr uint8_t kNativeOrderFlag = 1;
constexpr uint16_t kCompactDirectoryFlag = 2;

void readInto(ByteReader& in, ByteSpan field) { std::ranges::copy(in.bytes(field.size()), field.begin()); }

}  // namespace

Result<StorageFileHeader> rmReadFileHeader(ByteView stored, FileOffset dataStart, FileOffset fileLength) {
    StorageFileHeader header;
    // A single byte reads alike in either order, so this one can settle how all the others are
    // decoded.
    if (readAt(stored, kOrderFlagOffset).u8() > kNativeOrderFlag) header.order = ByteOrder::Big;

    ByteReader in(stored, header.order);
    header.format = in.i32();
    header.usedEnd = in.i32();
    header.dataSize = in.i32();
    header.directory.length = in.i32();
    header.entryCount = in.i32();
    header.directory.offset = in.i32();
    header.freeBytes = in.i32();
    in.skip(4);  // The used bytes follow from the other fields.
    const int16_t mustBeZero = in.i16();
    readInto(in, header.reserved);
    const uint16_t flags = in.u16();
    header.compactDirectory = flags & kCompactDirectoryFlag;
    header.otherFlags = flags & ~kCompactDirectoryFlag;
    readInto(in.skip(1), header.reservedTail);

    if (!in.ok()) return Error::ReadFailed;
    if (header.format <= 0) return Error::DamagedFile;
    if (header.format < kOldestFormat) return Error::FileTooOld;
    if (header.format > kContainerFormat) return Error::FileTooNew;
    // Formats 2 and 3 have the directory right behind the data: with `dataStart` 0 and 1000 bytes
    // of data it begins at 106 + 1000 = 1106, and a length of 300 must then bring it exactly to a
    // `usedEnd` of 1406.
    if (header.format < kFormatWithDirectoryOffset) {
        header.directory.offset = containerHeaderEnd(dataStart) + header.dataSize;
        if (header.directory.end() != header.usedEnd) return Error::DamagedFile;
    }
    const bool sound = mustBeZero == 0 && header.entryCount >= 0 && header.directory.endsBy(header.usedEnd) &&
                       header.usedEnd >= containerHeaderEnd(dataStart) && header.usedEnd <= fileLength;
    // An empty directory beside data in use has lost its entries; a save would take the records for holes.
    const bool namesItsData = header.entryCount > 0 || header.dataSize <= header.freeBytes;
    if (!sound || !namesItsData) return Error::DamagedFile;
    return header;
}

Bytes rmWriteFileHeader(const StorageFileHeader& header) {
    ByteWriter out;
    // `header.format` and `header.order` are not looked at: whatever was read, the current ones go
    // out.
    out.i32(kContainerFormat).i32(header.usedEnd).i32(header.dataSize);
    out.i32(header.directory.length).i32(header.entryCount).i32(header.directory.offset);
    out.i32(header.freeBytes).i32(header.dataSize - header.freeBytes).i16(0).bytes(header.reserved);
    out.u16(header.otherFlags | (header.compactDirectory ? kCompactDirectoryFlag : 0));
    out.u8(kNativeOrderFlag).bytes(header.reservedTail);
    return out.take();
}

}  // namespace loom
