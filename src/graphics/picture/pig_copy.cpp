/*
 * Copies pictures and changes the texts in them. `PigCopier` reads a picture and hands its shapes,
 * embedded objects and bitmaps to a `PigWriter`, each in the style that `copiedStyle` answers. The
 * text functions work on the record stream instead: they put it together again with new text
 * records and then mend the header.
 */
#include "graphics/picture/pig_copy.h"

namespace loom {

PigResult<Bytes> PigCopier::copy(ByteView picture) {
    if (const PigError error = read(picture); failed(error)) return error;
    // The writer gets the content bounds only; the display bounds are patched into the finished
    // bytes.
    Bytes copied = writer_.finish(pigGetContentBounds(picture));
    pigSetBounds(copied, pigGetBounds(picture));
    return copied;
}

PigError PigCopier::onShape(const PigShape& shape) {
    writer_.style = copiedStyle();
    writer_.write(shape);
    return PigError::None;
}

PigError PigCopier::onEmbedded(const PigEmbedded& embedded) {
    writer_.style = copiedStyle();
    writer_.write(embedded);
    return PigError::None;
}

PigError PigCopier::onBitmap(const PigBitmapHead& head) {
    const auto bitmap = load(head);
    if (!bitmap) return bitmap.error();
    writer_.style = copiedStyle();
    // Without a target file a bitmap from a record becomes an inline one, so the copy needs no
    // file.
    if (head.record && target_ != FileIndex::None) {
        // The source's hit mask was made for its own mode, and a matted bitmap hides other pixels than a
        // transparent one.
        if (writer_.style.mode != style().mode) return writer_.writeInRecord(*bitmap);
        return writer_.writeInRecord(*bitmap, head.hitMask);
    }
    writer_.writeInline(*bitmap);
    return PigError::None;
}

PigError PigCopier::onOther(const PigRecord& record) {
    switch (record.opcode) {
    case PigOpcode::ColorTable:
    case PigOpcode::PaletteMap:
    case PigOpcode::UserData:
    case PigOpcode::GroupBegin:
    case PigOpcode::GroupEnd:
    case PigOpcode::Marker:
    case PigOpcode::LengthMarker:
    case PigOpcode::BlockMarker: writer_.writeRecord(record); return PigError::None;
    case PigOpcode::Reserved12:
    case PigOpcode::Reserved16:
    case PigOpcode::Reserved44:
    case PigOpcode::Reserved48: return PigError::CannotCopy;
    // What is not listed is dropped without an error, while the reserved opcodes above end the
    // copy.
    default: return PigError::None;
    }
}

PigError pigChangeTexts(Bytes& picture, const std::function<bool(Bytes& packedText)>& change) {
    return pigResizeTexts(picture, [&](Bytes& packedText, Rect&) { return change(packedText); });
}

PigError pigResizeTexts(Bytes& picture, const std::function<bool(Bytes& packedText, Rect& rect)>& change) {
    // These 14 bytes are the opcode (2), the length (4) and the rectangle (8); the packed text
    // follows.
    const size_t headSize = pigFraming(PigOpcode::Text).size;

    ByteWriter out;
    Rect resized;
    bool goOn = true;
    // `pigParseAll` also hands over the header and unknown opcodes, which must reach the output
    // too.
    const PigError error = pigParseAll(picture, ByteOrder::Little, [&](const PigRecord& record) {
        if (goOn && record.opcode == PigOpcode::Text) {
            Bytes text = copyOf(record.bytes.subspan(headSize));
            Rect rect = record.fields().rect16();
            goOn = change(text, rect);
            if (rect != record.fields().rect16()) resized = resized.united(pigTextBounds(text));
            // The stored length counts the head: 20 bytes of text make a record of 34.
            out.u16(raw(record.opcode)).u32(headSize + text.size());
            out.rect16(rect).bytes(text);
        } else {
            out.bytes(record.bytes);
        }
        return PigError::None;
    });
    if (failed(error)) return error;

    picture = out.take();
    // This must come before the header is read again, since a total above the real size is
    // refused: a picture that shrank from 500 to 480 bytes would count as damaged.
    pigSetTotalSize(picture, picture.size());
    if (PigResult<PigHeader> header = pigReadHeader(picture); header && !resized.empty()) {
        header->contentBounds = header->contentBounds.united(resized);
        header->displayBounds = header->displayBounds.united(resized);
        ByteWriter inPlace(picture);
        pigWriteHeader(inPlace, *header);
    }
    return PigError::None;
}

}  // namespace loom
