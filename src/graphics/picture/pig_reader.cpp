/*
 * Turns the records of a picture into calls of the reader's handlers. `read` resets the state and
 * lets `pigParse` pass each record to `dispatch`, which sends shapes, bitmaps and embedded objects
 * to their handlers, and applies the other records to the style or the colours before `onOther`
 * sees them. The order of the records matters: a handler sees the state left by those in front of
 * its own.
 */
#include "graphics/picture/pig_reader.h"

#include "graphics/picture/pig_layout.h"

namespace loom {
namespace {

Color readColor(ByteReader& in) { return Color{in.u32()}.plain(); }

// The braces make the two reads run from left to right; as plain function arguments their order
// would be open.
Size readSize(ByteReader& in) { return {in.i16(), in.i16()}; }

void applyStyleRecord(PigOpcode opcode, ByteReader& in, GraphicStyle& style) {
    switch (opcode) {
    case PigOpcode::FillOn: style.fillOn = true; break;
    case PigOpcode::FillOff: style.fillOn = false; break;
    case PigOpcode::FillColor: style.fillColor = readColor(in); break;
    case PigOpcode::FillBackground: style.fillBackground = readColor(in); break;
    case PigOpcode::FillPattern: style.fillPattern = pigReadPattern(in); break;
    case PigOpcode::PenOn: style.penOn = true; break;
    case PigOpcode::PenOff: style.penOn = false; break;
    case PigOpcode::PenSize: style.penSize = readSize(in); break;
    case PigOpcode::PenColor: style.penColor = readColor(in); break;
    case PigOpcode::PenBackground: style.penBackground = readColor(in); break;
    case PigOpcode::PenPattern: style.penPattern = pigReadPattern(in); break;
    case PigOpcode::StraightLineOn: style.straightLine = true; break;
    case PigOpcode::StraightLineOff: style.straightLine = false; break;
    case PigOpcode::Arrows: style.arrows = Arrows(in.u8()); break;
    case PigOpcode::ArrowsOff: style.arrows = Arrows::None; break;
    case PigOpcode::Mode: style.mode = DrawMode(in.u8()); break;
    case PigOpcode::ShapeFlags: style.shapeFlags = ShapeFlag(in.u8()); break;
    default: break;
    }
}

std::optional<PolygonShape> readPolygon(ByteReader& in) {
    const Rect rect = in.rect16();
    const size_t count = in.u16();
    // The points must fill the rest of the record exactly: a count of 3 needs 12 bytes, and 11 or
    // 13 make the record damaged. This is checked before memory is taken for the points.
    if (in.remaining() != count * kPigPointSize) return std::nullopt;
    std::vector<Point> points(count);
    for (Point& point : points) point = in.point16();
    return PolygonShape{rect, std::move(points)};
}

PigEmbedded readEmbedded(PigOpcode kind, ByteReader& in) {
    PigEmbedded embedded{kind, in.rect16()};
    if (kind == PigOpcode::Sprite) {
        const bool cropped = in.u16() != 0;
        const Rect crop = in.rect16();
        // The crop rectangle is stored even when it is not in force; it is kept apart so that its
        // value is not lost.
        if (cropped)
            embedded.crop = crop;
        else
            embedded.unusedCrop = crop;
        in.skip(kPigSpriteReservedSize);
    }
    // A view into the picture, not a copy: `spriteRecordsOf` works out positions in the picture
    // from its address.
    embedded.data = in.rest();
    return embedded;
}

bool isEmbedded(PigOpcode opcode) {
    return opcode == PigOpcode::Text || opcode == PigOpcode::Ole || opcode == PigOpcode::Sprite;
}

}  // namespace

PigError PigReader::read(ByteView picture) {
    // Without this reset a second `read` would start with the style and colours that the first one
    // ended with.
    style_ = kPictureDefaultStyle;
    colors_.clear();
    return pigParse(picture, [this](const PigRecord& record) { return dispatch(record); });
}

PigError PigReader::dispatch(const PigRecord& record) {
    ByteReader in = record.fields();
    if (isEmbedded(record.opcode)) return onEmbedded(readEmbedded(record.opcode, in));

    switch (record.opcode) {
    case PigOpcode::Rectangle: return onShape(RectShape{in.rect16()});
    case PigOpcode::Oval: return onShape(OvalShape{in.rect16()});
    case PigOpcode::RoundRect: return onShape(RoundRectShape{in.rect16(), readSize(in)});
    case PigOpcode::Line: return onShape(LineShape{in.point16(), in.point16()});
    case PigOpcode::Arc:
    case PigOpcode::Pie:
        return onShape(ArcShape{in.rect16(), in.point16(), in.point16(), record.opcode == PigOpcode::Pie});
    case PigOpcode::Polygon: {
        auto polygon = readPolygon(in);
        return polygon ? onShape(std::move(*polygon)) : PigError::Damaged;
    }
    case PigOpcode::InlineBitmap:
    case PigOpcode::BitmapInRecord: {
        const auto head = pigReadBitmapHead(record, file_);
        return head ? onBitmap(*head) : head.error();
    }
    // Replaces the whole table, for the bitmaps that follow; `load` passes it on.
    case PigOpcode::ColorTable: colors_ = readDibColors(in, in.u32()); break;
    case PigOpcode::PaletteMap: {
        // Only a screen with a hardware palette would have a use for the map.
        const size_t count = in.u32();
        // Skipped rather than ignored, so that the check at the end notices a map that is cut
        // short: a count of 256 needs 260 more bytes.
        in.skip(sizeof(uint32_t) + count);
        break;
    }
    default: applyStyleRecord(record.opcode, in, style_); break;
    }
    // The one check for the colour table, the palette map and all style records, whose reads above
    // do not look for errors themselves.
    return in.ok() ? onOther(record) : PigError::Damaged;
}

PigError pigForEachEmbedded(ByteView picture, const std::function<PigError(const PigEmbedded&)>& visit) {
    return pigParse(picture, [&](const PigRecord& record) {
        ByteReader in = record.fields();
        return isEmbedded(record.opcode) ? visit(readEmbedded(record.opcode, in)) : PigError::None;
    });
}

}  // namespace loom
