#pragma once

#include "graphics/dib/dib_masks.h"
#include "graphics/picture/pig_writer.h"

namespace loom {

inline constexpr Color kSampleRed = Color::hex(0xFF0000);
inline constexpr Color kSampleBlue = Color::hex(0x0000FF);

/// A square of 8 bits: white, with a red ring from a quarter to three quarters around a white middle.
inline Dib ringDib(int side) {
    Dib dib;
    dib.header = {.width = side, .height = side, .bitCount = 8, .colorsUsed = 3};
    dib.colors = {kWhite, kSampleRed, kSampleBlue};
    const size_t stride = dibRowSize(side, 8);
    dib.bits.resize(stride * side);
    const Rect ring = dib.header.bounds().inflated(-side / 4);
    const Rect hole = dib.header.bounds().inflated(-side * 3 / 8);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            dib.bits[y * stride + x] = ring.contains(Point{x, y}) && !hole.contains(Point{x, y});
    }
    return dib;
}

/// Writes such a ring with its matte.
inline PigError writeRing(PigWriter& writer, int side, const Rect& destination) {
    const Dib ring = ringDib(side);
    const Dib matte = **dibMakeMask(ring, kWhite);
    return writer.write(PigBitmap{ring, matte, ring.header.bounds(), destination});
}

/// One of everything but text. The larger bitmap goes into a record of `file`, if there is one.
inline Bytes samplePicture(FileIndex file = FileIndex::None) {
    PigWriter writer(file);
    writer.style = {.fillColor = kSampleRed, .fillPattern = kCheckerPattern, .penSize = {3, 3}};
    writer.write(RectShape{{10, 10, 50, 40}});
    writer.beginGroup();
    writer.write(OvalShape{{60, 10, 100, 40}});
    writer.write(RoundRectShape{{110, 10, 150, 40}, {12, 8}});
    writer.endGroup();
    writer.write(ArcShape{{10, 50, 50, 90}, {50, 70}, {10, 70}});
    writer.write(ArcShape{{60, 50, 100, 90}, {100, 70}, {80, 50}, true});
    writer.style.shapeFlags |= ShapeFlag::Closed;
    writer.write(PolygonShape{{110, 50, 151, 91}, {{110, 90}, {130, 50}, {150, 90}}});
    writer.style.arrows = Arrows::AtEnd;
    writer.write(LineShape{{20, 110}, {140, 110}});
    writer.style.mode = DrawMode::Matted;
    (void)writeRing(writer, 16, {10, 130, 26, 146});
    (void)writeRing(writer, 80, {40, 130, 120, 210});
    writer.write(PigEmbedded{PigOpcode::Ole, {130, 130, 150, 150}, asBytes("ole")});
    writer.write(PigEmbedded{PigOpcode::Sprite, {130, 160, 150, 180}, asBytes("sprite"), Rect{1, 2, 3, 4}});
    return writer.finish();
}

/// The opcodes behind the header.
inline std::vector<PigOpcode> opcodesOf(ByteView picture) {
    std::vector<PigOpcode> opcodes;
    (void)pigParse(picture, [&](const PigRecord& record) {
        if (record.offset != 0) opcodes.push_back(record.opcode);
        return PigError::None;
    });
    return opcodes;
}

}  // namespace loom
