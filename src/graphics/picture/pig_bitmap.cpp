/*
 * Reads, sizes, packs and draws the bitmaps of a picture. Reading takes two steps: the head gives
 * rectangles and offsets without loading the bitmap record, and loading then finds the image and
 * mask by those offsets, in the stream or in the locked record. Image and mask are views, so the
 * stream's bytes must outlive a head and an inline bitmap. Drawing takes at most two raster
 * passes: one that whitens pixels and one that merges the image.
 */
#include "graphics/picture/pig_bitmap.h"

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/dib_masks.h"
#include "graphics/picture/pig_layout.h"
#include "platform/drawing/dc.h"

namespace loom {
namespace {

std::optional<DibView> readMask(ByteView bytes, size_t offset) {
    auto mask = dibUnpack(readAt(bytes, offset).rest());
    return mask && mask->header.bitCount == 1 && dibBitsFit(mask->header, mask->bits) ? mask : std::nullopt;
}

std::optional<DibView> readImage(ByteView bytes, size_t offset) {
    ByteReader in = readAt(bytes, offset);
    DibView image;
    image.header = readDibHeader(in);
    // Checked before the subtraction below, which would wrap for a smaller size. A longer header
    // has its extra bytes skipped, and the size is then set to the part that is kept.
    if (image.header.size < kDibHeaderSize) return std::nullopt;
    image.bits = in.skip(image.header.size - kDibHeaderSize).rest();
    image.header.size = kDibHeaderSize;
    if (!in.ok() || !dibBitsFit(image.header, image.bits)) return std::nullopt;
    return image;
}

PigResult<PigBitmapHead> readInlineHead(const PigRecord& record) {
    ByteReader in = record.fields().skip(sizeof(uint32_t));
    PigBitmapHead head{.source = in.rect16(), .destination = in.rect16(), .bytes = record.bytes};
    // Zero stands for no mask here. The read moves on in either case, so the image offset follows.
    if (const uint32_t offset = in.skip(kPigUnusedWordsSize).u32())
        head.maskOffset = kPigInlineMaskBase + offset;
    head.imageOffset = kPigInlineImageBase + in.u32();
    if (head.imageOffset + kDibHeaderSize > record.bytes.size()) return PigError::Damaged;
    return head;
}

PigResult<PigBitmapHead> readRecordHead(const PigRecord& record, FileIndex file) {
    ByteReader in = readAt(record.bytes, kPigRecordNumberOffset);
    const uint32_t number = in.u32();
    PigBitmapHead head{.source = in.rect16(), .destination = in.rect16(), .bytes = record.bytes};
    head.record = RecordId(file, number <= UINT16_MAX ? number : 0);
    const Rect hitMaskRect = in.rect16();
    // Zero is a real offset here, since a packed record starts with its mask; a separate value
    // stands for none.
    if (const uint32_t offset = in.skip(kPigUnusedWordsSize).u32(); offset != kPigNoMask)
        head.maskOffset = offset;
    head.imageOffset = in.u32();
    // Unlike the two offsets before it, this one points into the stream's record, so a hit test
    // can do without the bitmap record.
    if (const uint32_t offset = in.u32()) {
        const auto mask = readMask(record.bytes, kPigHitMaskBase + offset);
        if (!mask) return PigError::Damaged;
        head.hitMask = {*mask, hitMaskRect};
    }
    return head;
}

/// The passes in which one bitmap is drawn.
class BitmapPasses {
public:
    BitmapPasses(Dc dc, const PigBitmap& bitmap, const GraphicStyle& style)
        : dc_(dc), bitmap_(bitmap), style_(style), mono_(dibHasTwoColors(bitmap.image.header)) {}

    bool draw() const {
        switch (style_.mode) {
        case DrawMode::Matted: return drawMasked();
        case DrawMode::Transparent:
            if (!mono_) return drawMasked();
            // With no white entry there is no transparent colour, and the image is drawn opaque.
            if (!isWhite(0) && !isWhite(1)) return drawImage(RasterOp::SourceCopy);
            return whitenOwnInk() && drawImage(RasterOp::SourceAnd);
        case DrawMode::Inverse: return drawImage(RasterOp::SourceXnor);
        // MergePaint ors in the inverted image: black pixels turn the surface white and white ones
        // leave it.
        case DrawMode::Erase: return mono_ ? whitenOwnInk() : drawImage(RasterOp::MergePaint);
        default: return drawImage(RasterOp::SourceCopy);
        }
    }

private:
    bool isWhite(size_t entry) const {
        return entry < bitmap_.image.colors.size() && bitmap_.image.colors[entry] == kWhite;
    }

    bool drawMasked() const {
        if (!bitmap_.mask) return drawImage(RasterOp::SourceCopy);
        // Whitening the opaque pixels first lets the AND put the image there unchanged. Outside
        // the mask the image must be white for the surface to stay as it is.
        return whiten(*bitmap_.mask, true) && drawImage(RasterOp::SourceAnd);
    }

    // The choice follows entry 0: when it is white the ink is bit 1, otherwise bit 0.
    bool whitenOwnInk() const { return whiten(bitmap_.image, isWhite(0)); }

    /// Paints white where a two-colour image has the given bit.
    bool whiten(DibView dib, bool bit) const {
        // Or-ing white gives white and or-ing black changes nothing, so this table picks the bit
        // that paints.
        dib.colors = {bit ? kBlack : kWhite, bit ? kWhite : kBlack};
        return stretch(dib, StretchMode::KeepWhite, RasterOp::SourcePaint);
    }

    bool drawImage(RasterOp op) const {
        if (!mono_) return stretch(bitmap_.image, StretchMode::Sample, op);
        DibView tinted = bitmap_.image;
        tinted.colors = {style_.fillBackground, style_.fillColor};
        return stretch(tinted, StretchMode::KeepBlack, op);
    }

    bool stretch(const DibView& dib, StretchMode mode, RasterOp op) const {
        setStretchMode(dc_, mode);
        return dibStretchDraw(dc_, dib, bitmap_.source, bitmap_.destination, op);
    }

    Dc dc_;
    const PigBitmap& bitmap_;
    const GraphicStyle& style_;
    bool mono_;
};

}  // namespace

PigResult<PigBitmapHead> pigReadBitmapHead(const PigRecord& record, FileIndex file) {
    return record.opcode == PigOpcode::InlineBitmap ? readInlineHead(record) : readRecordHead(record, file);
}

PigResult<LoadedPigBitmap> pigLoadBitmap(const PigBitmapHead& head, std::span<const Color> colors) {
    LoadedPigBitmap bitmap;
    ByteView bytes = head.bytes;
    if (head.record) {
        auto record = rmGetRecord(*head.record);
        if (!record) return PigError::MissingRecord;
        // The lock moves into the result before its bytes are taken, so the views of image and
        // mask last as long as the result.
        bitmap.record = std::move(*record);
        bytes = bitmap.record.bytes();
    }

    const auto image = readImage(bytes, head.imageOffset);
    if (head.maskOffset) bitmap.mask = readMask(bytes, *head.maskOffset);
    if (!image || (head.maskOffset && !bitmap.mask)) return PigError::Damaged;
    bitmap.image = *image;
    // An empty table is no error here: hasColors then stays false for the caller to check.
    if (!bitmap.hasColors()) bitmap.image.colors.assign(colors.begin(), colors.end());
    bitmap.source = head.source;
    bitmap.destination = head.destination;
    return bitmap;
}

size_t pigBitmapRecordSize(const DibHeader& header, DrawMode mode) {
    const auto headOf = [](PigOpcode opcode) { return pigFraming(opcode).size; };
    const size_t colors = dibColorCount(header);

    size_t size = headOf(PigOpcode::ColorTable) + colors * kDibColorSize + headOf(PigOpcode::Mode);
    if (dibHasTwoColors(header)) size += headOf(PigOpcode::FillColor) + headOf(PigOpcode::FillBackground);
    if (header.bitCount == 8) size += headOf(PigOpcode::PaletteMap) + colors;
    if (mode == DrawMode::Matted || mode == DrawMode::Transparent) {
        const Size pixels = header.pixelSize();
        size += kDibHeaderSize + 2 * kDibColorSize + dibRowSize(pixels.width, 1) * pixels.height;
    }
    return size + headOf(PigOpcode::InlineBitmap) + kDibHeaderSize + dibImageSize(header);
}

void dibPackRecordTo(ByteWriter& out, const DibView& image, const std::optional<DibView>& mask) {
    DibHeader header = image.header;
    header.size = kDibHeaderSize;
    // Zero stands for the full table of the depth; it is written out as a number, such as 16 for 4
    // bits.
    if (header.colorsUsed == 0 && header.bitCount <= 8) {
        header.colorsUsed = header.colorsImportant = 1 << header.bitCount;
    }
    if (mask) out.bytes(dibPack(*mask));
    writeDibHeader(out, header);
    out.bytes(image.bits);
}

Bytes dibPackRecord(const DibView& image, const std::optional<DibView>& mask) {
    ByteWriter out;
    dibPackRecordTo(out, image, mask);
    return out.take();
}

std::optional<Dib> pigModeMask(const DibView& image, DrawMode mode) {
    if (mode == DrawMode::Matted) return dibMakeMask(image, kWhite).valueOr({});
    // Relies on the order of DrawMode: a mode up to Erase gets the mask of white pixels, so the
    // place of a new mode matters.
    if (mode > DrawMode::Erase) return std::nullopt;
    Result<Dib> key = dibMakeInverseMask(image, kWhite);
    if (!key) return std::nullopt;
    return std::move(*key);
}

PigError pigDrawBitmap(Dc dc, const PigBitmap& bitmap, const GraphicStyle& style) {
    // Undoes the stretch modes that the passes set.
    const DcSaver saver(dc);
    return BitmapPasses(dc, bitmap, style).draw() ? PigError::None : PigError::OutOfMemory;
}

}  // namespace loom
