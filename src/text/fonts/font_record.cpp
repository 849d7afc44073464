/*
 * Stores a `FontSpec` as a record, reads it back and swaps its byte order. Writing uses the
 * current version, while the other two also take older ones. All three walk the same fields in the
 * same order, so a change of layout must be made in each. The record holds no face name:
 * `fontSpecFromRecord` adds it from the name table.
 */
#include "text/fonts/font_record.h"

namespace loom {
namespace {

constexpr uint16_t kCurrentVersion = 3;
// Applied on writing and on reading: a mode of 0x35 becomes 0x30.
constexpr uint16_t kStoredModeBits = 0xF0;

/// Version 1 lacks the word that ends the other platform's part.
constexpr size_t spareBytesBeforeMeasures(int version) { return version == 1 ? 0 : 2; }

OtherFontPart readOtherPart(ByteReader& in) {
    // Braces, unlike the parentheses of a call, fix the order of these reads from left to right,
    // as the record needs.
    return {in.i16(), in.u16(), in.u16(), {in.i16(), in.i16()}, in.i16(), in.i16(), in.i16(), in.i16()};
}

}  // namespace

void fontRecordWrite(const FontSpec& spec, ByteWriter& out) {
    out.u16(kCurrentVersion).u16(spec.styleBits.bits()).u16(spec.mode.bits() & kStoredModeBits);

    const OtherFontPart& other = spec.otherPart;
    out.i16(other.pointSize).u16(other.present).u16(other.carriedBytes);
    out.i16(other.carriedBefore[0]).i16(other.carriedBefore[1]);
    out.i16(other.ascent).i16(other.descent).i16(other.leading).i16(other.carriedAfter);
    out.zeros(spareBytesBeforeMeasures(kCurrentVersion));

    out.i16(spec.heightPx).u8(spec.measured).u8(spec.outlineRead).u8(spec.scalable).zeros(1);
    out.i16(spec.sampleWidth)
        .i16(spec.sampleWidthBold)
        .i16(spec.cellHeight)
        .i16(spec.ascent)
        .i16(spec.descent);
    out.i16(spec.internalLeading).i16(spec.externalLeading).i16(spec.maxCharWidth);
    out.u8(spec.pitchAndFamily).u8(spec.charSet).i16(spec.overhang);
    for (const int16_t metric : spec.outlineMetrics) out.i16(metric);
    out.i16(spec.pointSize);
}

std::optional<FontSpec> fontRecordRead(ByteReader& in) {
    const size_t start = in.position();
    const uint16_t version = in.u16();
    FontSpec spec;
    spec.styleBits = FontStyles::fromBits(in.u16());
    spec.mode = Flags<FontMode>::fromBits(in.u16() & kStoredModeBits);
    spec.otherPart = readOtherPart(in);
    in.skip(spareBytesBeforeMeasures(version));

    spec.heightPx = in.i16();
    for (bool* flag : {&spec.measured, &spec.outlineRead, &spec.scalable}) *flag = in.u8() != 0;
    in.skip(1);
    for (int16_t* measure :
         {&spec.sampleWidth, &spec.sampleWidthBold, &spec.cellHeight, &spec.ascent, &spec.descent,
          &spec.internalLeading, &spec.externalLeading, &spec.maxCharWidth}) {
        *measure = in.i16();
    }
    spec.pitchAndFamily = in.u8();
    spec.charSet = in.u8();
    spec.overhang = in.i16();
    for (int16_t& metric : spec.outlineMetrics) metric = in.i16();
    if (version == kCurrentVersion) {
        spec.pointSize = in.i16();
    } else if (spec.measured) {
        // Older records have no point size. A cell of 16 with an internal leading of 3 leaves 13
        // pixels to convert; without measures the default stays.
        spec.pointSize = int16_t(pixelsToPoints(spec.cellHeight - spec.internalLeading));
    }

    // An unknown version is refused only after this, so the reader has moved on by then in either
    // case.
    in.seek(start + fontRecordSize(version));
    return in.ok() && fontRecordVersionValid(version) ? std::optional(spec) : std::nullopt;
}

FontSpec fontSpecFromRecord(FontSpec record, FontNameId name) {
    // Comes first, so that `fontSpecResolve` gets the record with its face.
    record.face = fontNameGet(name);
    fontSpecResolve(record, name);
    return record;
}

void fontRecordSwap(Swapper& data) {
    const size_t start = data.position();
    const uint16_t version = data.u16();
    // The fields of an unknown version cannot be placed, so only its version word is swapped.
    if (fontRecordVersionValid(version)) {
        data.shorts(2);                                                           // styles and mode
        data.shorts().skip(4).shorts(6).skip(spareBytesBeforeMeasures(version));  // the other platform's part
        // The skipped bytes are the three flags with their padding, then the pitch and the
        // character set.
        data.shorts().skip(4).shorts(8).skip(2).shorts(5);                        // the measures
        if (version == kCurrentVersion) data.shorts();
    }
    data.seek(start + fontRecordSize(version));
}

}  // namespace loom
