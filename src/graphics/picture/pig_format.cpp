/*
 * Knows how a picture is laid out in bytes: a header that is itself the first record, then records
 * that each begin with a 16-bit opcode. `pigFraming` tells how long the record of an opcode is or
 * must at least be, and `pigParseAll` uses that to step through the records and check them before
 * a handler sees them. The header is read, written and patched by separate functions that must
 * agree on its layout. Two more functions translate between picture errors and general ones.
 */
#include "graphics/picture/pig_format.h"

namespace loom {
namespace {

constexpr size_t kOpcodeSize = 2;
constexpr size_t kVariableHeadSize = 6;
constexpr size_t kLabelSize = 4;
constexpr size_t kReservedSize = 4;
// The opcode (2), three labels of 4 and the record count (4) come before it, which makes 18.
constexpr size_t kTotalSizeOffset = 18;
// After the total size at 18 follow 4 reserved bytes and the content bounds of 8, which makes 34.
constexpr size_t kDisplayBoundsOffset = 34;

constexpr std::string_view kSignature = "PIG";
constexpr std::string_view kOwnPlatform = "WIN";
constexpr std::string_view kOtherPlatform = "MAC";
constexpr std::string_view kVersion = "001";

// Searched in both directions. What has no counterpart becomes out of memory, so `CannotCopy` does
// not survive the way there and back.
constexpr std::pair<PigError, Error> kErrorCounterparts[] = {
    {PigError::None, Error::None},
    {PigError::Damaged, Error::DamagedFile},
    {PigError::MissingRecord, Error::MissingRecord},
    {PigError::ZorbFailed, Error::ZorbFailed},
    {PigError::ZorbLoadFailed, Error::ZorbLoadFailed},
    {PigError::ZorbNotFound, Error::ZorbNotFound},
    {PigError::FileNotFound, Error::FileNotFound},
};

constexpr PigFraming fixed(size_t size) { return {size, false}; }
constexpr PigFraming atLeast(size_t size) { return {size, true}; }

}  // namespace

Error pigErrorAlert(PigError error) {
    for (const auto& [own, general] : kErrorCounterparts) {
        if (own == error) return general;
    }
    return Error::OutOfMemory;
}

PigError pigErrorFromAlert(Error error) {
    for (const auto& [own, general] : kErrorCounterparts) {
        if (general == error) return own;
    }
    return PigError::OutOfMemory;
}

PigResult<PigHeader> pigReadHeader(ByteView picture, ByteOrder order) {
    ByteReader in(picture, order);
    const auto opcode = PigOpcode(in.u16());
    const std::string_view signature = in.fixedText(kLabelSize);
    const std::string_view platform = in.fixedText(kLabelSize);
    PigHeader header;
    // The version label is skipped and not checked.
    header.recordCount = in.skip(kLabelSize).i32();
    header.totalSize = in.i32();
    header.contentBounds = in.skip(kReservedSize).rect16();
    header.displayBounds = in.rect16();

    const bool labelled = signature == kSignature && (platform == kOwnPlatform || platform == kOtherPlatform);
    // Bytes after the total are allowed: in a block of 500 bytes a total of 480 is accepted and
    // one of 520 is not. The lower limit also refuses negative totals.
    const bool fits = header.totalSize >= int32_t(kPigHeaderSize) && header.totalSize <= std::ssize(picture);
    if (!in.ok() || opcode != PigOpcode::Header || !labelled || !fits || header.recordCount < 1) {
        return PigError::Damaged;
    }
    return header;
}

void pigWriteHeader(ByteWriter& out, const PigHeader& header) {
    out.u16(raw(PigOpcode::Header)).text(kSignature).text(kOwnPlatform).text(kVersion);
    out.i32(header.recordCount).i32(header.totalSize).zeros(kReservedSize);
    out.rect16(header.contentBounds).rect16(header.displayBounds);
}

// A picture whose header cannot be read gives the bounds of a default header and no error.
Rect pigGetContentBounds(ByteView picture) { return pigReadHeader(picture).valueOr({}).contentBounds; }

Rect pigGetBounds(ByteView picture) { return pigReadHeader(picture).valueOr({}).displayBounds; }

// Writes at a fixed offset without looking at the header, so the picture must already have one.
void pigSetBounds(ByteSpan picture, const Rect& bounds) {
    writeAt(picture, kDisplayBoundsOffset).rect16(bounds);
}

void pigSetTotalSize(ByteSpan picture, uint32_t size) { writeAt(picture, kTotalSizeOffset).u32(size); }

// The sizes count the opcode: a rectangle is 2 bytes and 8 of coordinates. For variable records
// they are the least length, and for a text that is 6 bytes of head and 8 of rectangle. An unknown
// opcode counts as variable, which lets a reader step over it by its stored length.
PigFraming pigFraming(PigOpcode opcode) {
    using enum PigOpcode;
    switch (opcode) {
    case Header: return fixed(kPigHeaderSize);
    case FillOn:
    case FillOff:
    case PenOn:
    case PenOff:
    case GroupBegin:
    case GroupEnd:
    case StraightLineOn:
    case StraightLineOff:
    case ArrowsOff:
    case Marker:
    case Reserved16:
    case Reserved48:
    case Reserved49:
    case Reserved82: return fixed(kOpcodeSize);
    case Arrows:
    case Mode:
    case ShapeFlags: return fixed(4);
    case PenSize:
    case Reserved3: return fixed(6);
    case FillColor:
    case FillBackground:
    case PenColor:
    case PenBackground: return fixed(8);
    case FillPattern:
    case PenPattern:
    case Rectangle:
    case Line:
    case Oval:
    case Reserved121: return fixed(10);
    case RoundRect: return fixed(14);
    case Pie:
    case Arc: return fixed(18);
    case Reserved12:
    case Reserved44: return atLeast(7);
    case UserData: return atLeast(8);
    case ColorTable: return atLeast(10);
    case PaletteMap:
    case Text:
    case Ole: return atLeast(14);
    case Polygon: return atLeast(16);
    case Sprite: return atLeast(46);
    case InlineBitmap: return atLeast(58);
    case BitmapInRecord: return atLeast(74);
    default: return atLeast(kVariableHeadSize);
    }
}

ByteReader PigRecord::fields() const {
    // Starts behind the opcode and, in a variable record, behind the length as well.
    return readAt(bytes, pigFraming(opcode).variable ? kVariableHeadSize : kOpcodeSize);
}

Pattern pigReadPattern(ByteReader& in) {
    Pattern pattern;
    for (uint8_t& row : pattern) row = in.u8();
    return pattern;
}

PigError pigParseAll(ByteView picture, ByteOrder order, const PigRecordHandler& handle) {
    if (picture.empty()) return PigError::NoPicture;
    const auto header = pigReadHeader(picture, order);
    if (!header) return header.error();

    // Cut to the total size, so that no record can reach into bytes that follow the picture.
    ByteReader in(picture.first(header->totalSize), order);
    // The first round is the header at offset 0, which is part of the count and goes to the
    // handler too.
    for (int32_t index = 0; index < header->recordCount; ++index) {
        const size_t offset = in.position();
        const auto opcode = PigOpcode(in.u16());
        const PigFraming framing = pigFraming(opcode);
        const size_t length = framing.variable ? in.u32() : framing.size;
        // The length counts from the opcode, so the reader goes back to the start of the record.
        // Taking the bytes leaves it at the next one.
        const ByteView bytes = in.seek(offset).bytes(length);
        // A shorter length would let a handler read fields that are not there, and a length of 0
        // would keep the reader on the same record.
        if (!in.ok() || length < framing.size) return PigError::Damaged;
        if (const PigError error = handle({opcode, offset, bytes}); failed(error)) return error;
    }
    return PigError::None;
}

PigError pigParse(ByteView picture, const PigRecordHandler& handle) {
    return pigParseAll(picture, ByteOrder::Little, [&](const PigRecord& record) {
        // Opcodes above the last known one are passed over, but their length must still be valid.
        return record.opcode > PigOpcode::LastKnown ? PigError::None : handle(record);
    });
}

}  // namespace loom
