#pragma once

// Pictures written byte by byte, so that they can be short, miscounted or point anywhere.

#include "graphics/dib/dib.h"
#include "graphics/picture/pig_format.h"

namespace loom {

/// A header, and behind it bytes that count as so many records.
inline Bytes pictureOf(const ByteWriter& records, int count = 1) {
    ByteWriter out;
    pigWriteHeader(out, {count + 1, int32_t(kPigHeaderSize + records.size())});
    return out.bytes(records.view()).take();
}

/// A record of the opcode with its length, counted from the opcode on, before the fields.
inline ByteWriter variableRecord(PigOpcode opcode, const ByteWriter& fields) {
    return ByteWriter().u16(raw(opcode)).u32(6 + fields.size()).bytes(fields.view());
}

/// The header of a DIB of 24 bits.
inline ByteWriter dibHeaderBytes(int width, int height, uint16_t bitCount = 24,
                                 DibCompression compression = DibCompression::None) {
    ByteWriter out;
    writeDibHeader(out, {.width = width, .height = height, .bitCount = bitCount, .compression = compression});
    return out;
}

/// An inline bitmap whose mask and image lie where the offsets say, counted as the format counts them.
inline ByteWriter inlineBitmapRecord(const Rect& source, const Rect& destination, uint32_t maskOffset,
                                     uint32_t imageOffset, const ByteWriter& payload) {
    ByteWriter fields;
    fields.u32(0).rect16(source).rect16(destination).u16(1).u16(1).u32(maskOffset).u32(imageOffset).zeros(20);
    return variableRecord(PigOpcode::InlineBitmap, fields.bytes(payload.view()));
}

/// A bitmap kept in the record of that number, with its mask at `maskOffset` there (-1: none) and its image
/// at `imageOffset`.
inline ByteWriter recordBitmapRecord(uint32_t number, const Rect& source, const Rect& destination,
                                     uint32_t maskOffset = 0xFFFFFFFF, uint32_t imageOffset = 0) {
    ByteWriter fields;
    fields.u32(0).u32(number).rect16(source).rect16(destination).zeros(8).u16(1).u16(1);
    fields.u32(maskOffset).u32(imageOffset).u32(0).zeros(20);
    return variableRecord(PigOpcode::BitmapInRecord, fields);
}

}  // namespace loom
