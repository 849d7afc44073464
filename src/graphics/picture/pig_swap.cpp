/*
 * Converts pictures and bitmap records in place through a `Swapper`, which walks the bytes field
 * by field and remembers a failure. `pigSwapStream` has the stream split into records and hands
 * them in order to one `PictureSwapper`, which converts opcode, length and then the fields of that
 * opcode. The order matters: colours read from a colour table record are kept, and a later palette
 * map is computed from them.
 */
#include "graphics/picture/pig_swap.h"

#include "graphics/colors/program_palette.h"
#include "graphics/dib/dib.h"
#include "graphics/picture/pig_layout.h"
#include "storage/byteorder/host.h"

namespace loom {
namespace {

// The other platform has y before x, so a point is reversed as one value of 32 bits.
Swapper& swapPoints(Swapper& data, size_t count) { return data.longs(count); }
Swapper& swapRects(Swapper& data, size_t count = 1) { return swapPoints(data, 2 * count); }

// Seeking moves the cursor, so callers read the fields and offsets they still need before they
// come here.
void swapDibHeaderAt(Swapper& data, size_t offset) { data.seek(offset).longs(3).shorts(2).longs(6); }

/// The header at `offset` as this program reads it, in whichever order it is now.
DibHeader dibHeaderAt(const Swapper& data, size_t offset) {
    // Going to native, the bytes are still big-endian; going to foreign, they are still
    // little-endian. This holds only until the header is swapped, so it must be read first.
    const ByteOrder order = data.direction() == SwapDirection::ToNative ? ByteOrder::Big : ByteOrder::Little;
    ByteReader in(data.data().subspan(std::min(offset, data.data().size())), order);
    return readDibHeader(in);
}

void swapHeader(Swapper& data) {
    constexpr size_t kLabelsSize = 12;
    swapRects(data.skip(kLabelsSize).longs(2).skip(sizeof(uint32_t)), 2);
}

void swapInlineBitmap(Swapper& data) {
    swapRects(data.longs(), 2).shorts(2);
    const uint32_t maskOffset = data.u32();
    swapDibHeaderAt(data, kPigInlineImageBase + data.u32());
    if (maskOffset) swapDibHeaderAt(data, kPigInlineMaskBase + maskOffset);
}

void swapBitmapInRecord(Swapper& data) {
    swapRects(data.longs(2), 3).shorts(2).longs(2);
    if (const uint32_t offset = data.u32()) swapDibHeaderAt(data, kPigHitMaskBase + offset);
}

// The packed text takes the rest of the record and gets a swapper of its own; its failure is
// passed on to `data`, the one that `swap` checks.
void swapText(Swapper& data) {
    swapRects(data);
    Swapper text(data.take(data.remaining()), data.direction());
    if (failed(swapForeignLayout(ForeignLayout::PackedText, 0, text)) || !text.ok()) data.fail();
}

class PictureSwapper {
public:
    PigError swap(PigOpcode opcode, Swapper data) {
        data.shorts();
        if (pigFraming(opcode).variable) data.longs();
        swapFields(opcode, data);
        return data.ok() ? PigError::None : PigError::Damaged;
    }

private:
    void swapFields(PigOpcode opcode, Swapper& data) {
        switch (opcode) {
        case PigOpcode::Header: swapHeader(data); break;
        case PigOpcode::UserData: data.shorts(); break;
        case PigOpcode::PenSize: data.shorts(2); break;
        case PigOpcode::ColorTable: swapColorTable(data); break;
        case PigOpcode::PaletteMap: rebuildPaletteMap(data); break;
        case PigOpcode::Rectangle:
        case PigOpcode::Oval:
        case PigOpcode::Ole: swapRects(data); break;
        case PigOpcode::Line: swapPoints(data, 2); break;
        case PigOpcode::RoundRect: swapRects(data).shorts(2); break;
        case PigOpcode::Pie:
        case PigOpcode::Arc: swapPoints(swapRects(data), 2); break;
        // The count is converted and read before the points, and decides how many follow.
        case PigOpcode::Polygon: swapPoints(data, swapRects(data).u16()); break;
        case PigOpcode::InlineBitmap: swapInlineBitmap(data); break;
        case PigOpcode::BitmapInRecord: swapBitmapInRecord(data); break;
        case PigOpcode::Text: swapText(data); break;
        case PigOpcode::Sprite: swapRects(swapRects(data).shorts()); break;
        default: break;
        }
    }

    void swapColorTable(Swapper& data) {
        const size_t count = data.u32();
        ByteReader entries(data.take(count * kDibColorSize));
        table_.colors = readDibColors(entries, count);
    }

    // The stored hash and map are overwritten, not converted. The hash is written in native order
    // and reversed when the picture goes to the foreign one. The copy stops at the shorter of the
    // two maps, so the record keeps its length.
    void rebuildPaletteMap(Swapper& data) {
        const CoursePalette course = colorCreatePalette();
        const size_t count = data.u32();
        const ByteSpan hash = data.take(sizeof course.hash);
        const ByteSpan map = data.take(count);
        ByteWriter(hash).u32(course.hash);
        if (data.direction() == SwapDirection::ToForeign) std::ranges::reverse(hash);

        const Bytes rebuilt = dibPaletteMap(table_, course.palette);
        std::copy_n(rebuilt.begin(), std::min(rebuilt.size(), map.size()), map.begin());
    }

    DibFormat table_{.header = {.bitCount = 8}, .colors = {}};
};

}  // namespace

// The first header is read before it is swapped, because its sizes locate the second one.
Error pigSwapBitmapRecord(Swapper& bitmap) {
    const DibHeader first = dibHeaderAt(bitmap, 0);
    swapDibHeaderAt(bitmap, 0);
    // The image of a masked bitmap follows the mask's header, colour table and bits.
    const uint64_t secondAt = uint64_t{first.size} + first.imageSize + dibPaletteSize(first);
    // With a header of 40 bytes, a palette of 8 and 32 bytes of bits, the second header is sought
    // at 80 and needs a record of at least 120 bytes. The lower bound keeps a small size field
    // from having the first header swapped twice.
    if (secondAt >= kDibHeaderSize && secondAt + kDibHeaderSize <= bitmap.data().size())
        swapDibHeaderAt(bitmap, secondAt);
    return bitmap.error();
}

PigError pigSwapStream(ByteSpan picture, SwapDirection direction) {
    PictureSwapper swapper;
    const ByteOrder order = direction == SwapDirection::ToNative ? ByteOrder::Big : ByteOrder::Little;
    return pigParseAll(picture, order, [&](const PigRecord& record) {
        return swapper.swap(record.opcode, {picture.subspan(record.offset, record.bytes.size()), direction});
    });
}

}  // namespace loom
