/*
 * Appends records to a byte stream while tracking what a reader of that stream would know so far:
 * the style, the colour table and the content bounds. A write first flushes style changes, then
 * encodes its fields and passes them to `emit`, which frames and counts the record. Bitmaps go
 * into the stream or, when large and a file is given, into a new record of that file. The header
 * is written twice, as a placeholder at the start and with its final values by `finish`, which
 * also hands over the new file records.
 */
#include "graphics/picture/pig_writer.h"

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/dib_masks.h"
#include "graphics/picture/pig_layout.h"
#include "platform/drawing/dib_pixels.h"

namespace loom {
namespace {

// These overloads share one name so that `flushStyle` can encode any style member through one
// generic lambda. A colour takes six bytes: four of value and two of zero.
ByteWriter fieldsOf(Color color) { return ByteWriter().u32(color.plain().value).zeros(2); }
ByteWriter fieldsOf(const Pattern& pattern) { return ByteWriter().bytes(pattern); }
ByteWriter fieldsOf(Size size) { return ByteWriter().i16(size.width).i16(size.height); }
ByteWriter fieldsOf(DrawMode mode) { return ByteWriter().u16(raw(mode)); }
ByteWriter fieldsOf(Arrows arrows) { return ByteWriter().u16(raw(arrows)); }
ByteWriter fieldsOf(Flags<ShapeFlag> flags) { return ByteWriter().u16(flags.bits()); }

/// Writes a shape's fields and answers its opcode.
struct ShapeEncoder {
    ByteWriter& out;

    PigOpcode operator()(const RectShape& shape) const {
        out.rect16(shape.rect);
        return PigOpcode::Rectangle;
    }
    PigOpcode operator()(const OvalShape& shape) const {
        out.rect16(shape.rect);
        return PigOpcode::Oval;
    }
    PigOpcode operator()(const RoundRectShape& shape) const {
        out.rect16(shape.rect).i16(shape.corner.width).i16(shape.corner.height);
        return PigOpcode::RoundRect;
    }
    PigOpcode operator()(const ArcShape& arc) const {
        out.rect16(arc.rect).point16(arc.start).point16(arc.end);
        // Both kinds have the same fields; the opcode alone tells them apart.
        return arc.pie ? PigOpcode::Pie : PigOpcode::Arc;
    }
    PigOpcode operator()(const LineShape& line) const {
        out.point16(line.from).point16(line.to);
        return PigOpcode::Line;
    }
    PigOpcode operator()(const PolygonShape& polygon) const {
        // The count field has 16 bits. Of 70000 points, 65535 are written and counted, so that the
        // count always matches the points that follow.
        const size_t count = std::min<size_t>(polygon.points.size(), UINT16_MAX);
        out.rect16(polygon.rect).u16(count);
        for (const Point point : std::span(polygon.points).first(count)) out.point16(point);
        return PigOpcode::Polygon;
    }
};

/// Without one the hit test is slower or coarser, which is no reason to refuse the bitmap.
std::optional<ScaledMask> makeHitMask(const PigBitmap& bitmap, DrawMode mode) {
    // Declines modes ordered after `Erase`, and a source that does not start at the origin. A
    // bitmap with its own mask is scaled from that; otherwise a mask is built from the image for
    // the mode.
    if (mode > DrawMode::Erase || bitmap.source.topLeft() != Point{}) return std::nullopt;

    const std::optional<Dib> built = bitmap.mask ? std::nullopt : pigModeMask(bitmap.image, mode);
    if (!bitmap.mask && !built) return std::nullopt;

    auto scaled = dibScaleMasked(built ? DibView(*built) : *bitmap.mask, bitmap.source.size());
    if (!scaled) return std::nullopt;
    return std::move(*scaled);
}

uint32_t packedSize(const std::optional<DibView>& mask) { return mask ? dibPack(*mask).size() : 0; }

}  // namespace

// Reserves the header's place, so that records start behind it.
PigWriter::PigWriter(FileIndex file) : file_(file) { pigWriteHeader(out_, header_); }

// `finish` empties this list; what is still in it belongs to a picture that was given up.
PigWriter::~PigWriter() {
    for (const RecordId record : newRecords_) rmDeleteRecord(record);
}

// The length of a variable record counts the opcode and the length field too: 2 bytes of fields
// and 10 of data give 2 + 4 + 2 + 10 = 18. Fixed records carry no length, so their fields must
// have the size that the framing expects.
void PigWriter::emit(PigOpcode opcode, const ByteWriter& fields, ByteView data) {
    out_.u16(raw(opcode));
    if (pigFraming(opcode).variable) out_.u32(sizeof opcode + sizeof(uint32_t) + fields.size() + data.size());
    out_.bytes(fields.view()).bytes(data);
    ++header_.recordCount;
}

void PigWriter::flushStyle() {
    const auto value = [this](auto member, PigOpcode opcode) {
        if (style.*member != written_.*member) emit(opcode, fieldsOf(style.*member));
    };
    const auto toggle = [this](bool GraphicStyle::*member, PigOpcode on, PigOpcode off) {
        if (style.*member != written_.*member) emit(style.*member ? on : off);
    };

    value(&GraphicStyle::mode, PigOpcode::Mode);
    value(&GraphicStyle::shapeFlags, PigOpcode::ShapeFlags);
    toggle(&GraphicStyle::straightLine, PigOpcode::StraightLineOn, PigOpcode::StraightLineOff);
    // No arrows has an opcode of its own without fields. Going from one kind of arrow to another
    // writes a single `Arrows` record, and going to none a single `ArrowsOff`.
    if (style.arrows != Arrows::None) {
        value(&GraphicStyle::arrows, PigOpcode::Arrows);
    } else if (written_.arrows != Arrows::None) {
        emit(PigOpcode::ArrowsOff);
    }
    toggle(&GraphicStyle::fillOn, PigOpcode::FillOn, PigOpcode::FillOff);
    value(&GraphicStyle::fillColor, PigOpcode::FillColor);
    value(&GraphicStyle::fillBackground, PigOpcode::FillBackground);
    value(&GraphicStyle::fillPattern, PigOpcode::FillPattern);
    toggle(&GraphicStyle::penOn, PigOpcode::PenOn, PigOpcode::PenOff);
    value(&GraphicStyle::penSize, PigOpcode::PenSize);
    value(&GraphicStyle::penColor, PigOpcode::PenColor);
    value(&GraphicStyle::penBackground, PigOpcode::PenBackground);
    value(&GraphicStyle::penPattern, PigOpcode::PenPattern);
    // From here on the stream's style equals `style`, so a second flush writes nothing.
    written_ = style;
}

// Style records must stand before the shape they apply to. The bounds depend on the style as well,
// since a line's pen and arrowheads reach beyond its points.
void PigWriter::write(const PigShape& shape) {
    flushStyle();
    ByteWriter fields;
    const PigOpcode opcode = std::visit(ShapeEncoder{fields}, shape);
    emit(opcode, fields);
    include(pigShapeBounds(shape, style));
}

void PigWriter::write(const PigEmbedded& embedded) {
    flushStyle();
    ByteWriter fields;
    fields.rect16(embedded.rect);
    if (embedded.kind == PigOpcode::Sprite) {
        // The flag tells whether the crop is on; the rectangle is written either way, so the
        // fields keep one size.
        fields.u16(embedded.crop.has_value()).rect16(embedded.crop.value_or(embedded.unusedCrop));
        fields.zeros(kPigSpriteReservedSize);
    }
    emit(embedded.kind, fields, embedded.data);
    include(embedded.kind == PigOpcode::Text ? pigTextBounds(embedded.data) : embedded.rect);
}

PigError PigWriter::write(const PigBitmap& bitmap) {
    if (bitmap.image.header.hasChannelMasks()) {
        // The stream has no place for channel masks.
        if (const auto plain = dibFromBitmap(dibToBitmap(bitmap.image), 24)) {
            return write(PigBitmap{*plain, bitmap.mask, bitmap.source, bitmap.destination});
        }
    }

    // The table must precede its bitmap in the stream, whether the bits go inline or into a
    // record.
    writeColors(bitmap.image);
    const bool small = pigBitmapRecordSize(bitmap.image.header, style.mode) <= kPigInlineBitmapLimit;
    if (file_ == FileIndex::None || small) {
        writeInline(bitmap);
        return PigError::None;
    }
    return writeInRecord(bitmap);
}

PigError PigWriter::writeInRecord(const PigBitmap& bitmap) {
    const auto scaled = makeHitMask(bitmap, style.mode);
    if (!scaled) return writeInRecord(bitmap, std::nullopt);
    return writeInRecord(bitmap, PigHitMask{scaled->mask, scaled->rect});
}

// The header is made up first, just to learn the size. A small image, or one without a file, then
// never needs a whole DIB in memory; a large one is converted and takes the other `write`, which
// comes to the same choice by size.
PigError PigWriter::write(const Bitmap& image, const Rect& destination) {
    constexpr uint16_t kStoredBits = 24;
    const DibHeader header{.width = image.width(),
                           .height = image.height(),
                           .bitCount = kStoredBits,
                           .imageSize = uint32_t(dibRowSize(image.width(), kStoredBits) * image.height())};
    if (file_ != FileIndex::None && pigBitmapRecordSize(header, style.mode) > kPigInlineBitmapLimit) {
        const std::optional<Dib> dib = dibFromBitmap(image, kStoredBits);
        if (!dib) return PigError::OutOfMemory;
        return write(PigBitmap{.image = *dib, .source = image.bounds(), .destination = destination});
    }
    // This view has a header but no bits; `writeInline` appends the rows from `image`.
    writeInline(PigBitmap{.image = {{header}, {}}, .source = image.bounds(), .destination = destination},
                &image);
    return PigError::None;
}

void PigWriter::writeColors(const DibView& image) {
    if (image.colors.empty() || image.header.bitCount > 8) return;
    // Bitmaps in a row that share a table cost one table record.
    if (image.colors != writtenColors_) {
        ByteWriter table;
        writeDibColors(table.u32(image.colors.size()), image.colors);
        emit(PigOpcode::ColorTable, table);
        writtenColors_ = image.colors;
    }
    // The map is written for each such bitmap, even when the table was left out. Its count
    // excludes the padding: a map of 5 bytes makes 13 bytes of fields, padded to 14.
    if (image.header.bitCount == 8 && palette_.palette) {
        const Bytes map = dibPaletteMap(image, palette_.palette);
        emit(PigOpcode::PaletteMap, ByteWriter().u32(map.size()).u32(palette_.hash).bytes(map).padTo(2));
    }
}

void PigWriter::writeInline(const PigBitmap& bitmap, const Bitmap* pixels) {
    const uint32_t maskSize = packedSize(bitmap.mask);
    const size_t headSize = pigFraming(PigOpcode::InlineBitmap).size;

    ByteWriter fields;
    fields.u32(maskSize)
        .rect16(bitmap.source)
        .rect16(bitmap.destination)
        .u16(kPigUnusedWord)
        .u16(kPigUnusedWord);
    // The mask directly follows the fixed part and the image follows the mask. Each offset counts
    // from its own base, and a mask offset of zero means that there is no mask.
    fields.u32(bitmap.mask ? headSize - kPigInlineMaskBase : 0);
    fields.u32(headSize + maskSize - kPigInlineImageBase).zeros(kPigBitmapReservedSize);
    // This must come before `start` is taken, or the length below would be patched into a style
    // record.
    flushStyle();
    // A photograph's bits are large: they go into the stream directly.
    const size_t start = out_.size();
    emit(PigOpcode::InlineBitmap, fields);
    dibPackRecordTo(out_, bitmap.image, bitmap.mask);
    if (pixels) dibAppendDirectRows(out_, *pixels, bitmap.image.header.bitCount);
    const size_t end = out_.size();
    // `emit` knew only the fixed part, so the length is written again once the bits are in. Two
    // bytes of opcode are skipped, and the position returns to the end for the next record.
    out_.seek(start + sizeof(uint16_t)).u32(uint32_t(end - start)).seek(end);
    include(bitmap.destination);
}

// The file record is made first, so a failure returns before a style change or the bitmap's own
// record enters the stream.
PigError PigWriter::writeInRecord(const PigBitmap& bitmap, const std::optional<PigHitMask>& hitMask) {
    const auto record = rmNewRecord(file_, RecordType::Bitmap, dibPackRecord(bitmap.image, bitmap.mask));
    if (!record) {
        recordError_ = record.error();
        return PigError::MissingRecord;
    }
    newRecords_.push_back(*record);
    const uint32_t maskSize = packedSize(bitmap.mask);

    ByteWriter fields;
    fields.u32(maskSize).u32(record->number()).rect16(bitmap.source).rect16(bitmap.destination);
    fields.rect16(hitMask ? hitMask->rect : Rect{}).u16(kPigUnusedWord).u16(kPigUnusedWord);
    // The mask lies at the start of the file record, where zero is a real offset, so a missing
    // mask needs its own marker. The image follows at `maskSize`, which is zero without a mask.
    fields.u32(bitmap.mask ? 0 : kPigNoMask).u32(maskSize);
    fields.u32(hitMask ? pigFraming(PigOpcode::BitmapInRecord).size - kPigHitMaskBase : 0);
    fields.zeros(kPigBitmapReservedSize);
    flushStyle();
    emit(PigOpcode::BitmapInRecord, fields, hitMask ? dibPack(hitMask->mask) : Bytes());
    include(bitmap.destination);
    return PigError::None;
}

void PigWriter::writeUserData(uint16_t kind, ByteView data) {
    emit(PigOpcode::UserData, ByteWriter().u16(kind), data);
}

void PigWriter::writeRecord(const PigRecord& record) {
    // The copied table replaces the one remembered here, so the next bitmap with colours writes
    // its own again. The copy does not touch the content bounds; they can be given to `finish`.
    if (record.opcode == PigOpcode::ColorTable) writtenColors_.clear();
    emit(record.opcode, {}, record.fields().rest());
}

// The size is taken before seeking back to overwrite the placeholder. Clearing the list leaves the
// file records to the finished picture, as the destructor would otherwise delete them.
Bytes PigWriter::finish(std::optional<Rect> bounds) {
    header_.totalSize = out_.size();
    header_.displayBounds = header_.contentBounds = bounds.value_or(header_.contentBounds);
    pigWriteHeader(out_.seek(0), header_);
    newRecords_.clear();
    return out_.take();
}

}  // namespace loom
