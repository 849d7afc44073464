#pragma once

// A picture is a stream of records, "PIG" by its signature. docs/file-format.md has their layouts.

#include <cstdint>
#include <functional>

#include "graphics/shapes/graphic_style.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

enum class PigOpcode : uint16_t {
    Header = 0,

    FillOn = 1,
    FillOff = 2,
    FillColor = 6,
    FillPattern = 10,
    FillBackground = 14,
    PenOn = 33,
    PenOff = 34,
    PenSize = 35,
    PenColor = 38,
    PenPattern = 42,
    PenBackground = 46,
    StraightLineOn = 66,
    StraightLineOff = 67,
    Arrows = 72,
    ArrowsOff = 73,
    Mode = 80,
    ShapeFlags = 81,
    PaletteMap = 84,
    ColorTable = 86,

    UserData = 7,
    GroupBegin = 64,
    GroupEnd = 65,

    BitmapInRecord = 96,
    InlineBitmap = 101,
    Rectangle = 113,
    Line = 117,
    Oval = 125,
    RoundRect = 129,
    Pie = 133,
    Arc = 137,
    Polygon = 141,
    Text = 152,
    Ole = 153,
    Sprite = 154,

    // These come only in pictures from elsewhere, and mean nothing here.
    Marker = 4,
    LengthMarker = 5,
    BlockMarker = 8,
    Reserved3 = 3,
    Reserved12 = 12,
    Reserved16 = 16,
    Reserved44 = 44,
    Reserved48 = 48,
    Reserved49 = 49,
    Reserved82 = 82,
    Reserved121 = 121,

    LastKnown = 159,  ///< Higher ones are skipped by every reader.
};

enum class [[nodiscard]] PigError : int16_t{
    None = 0,        NoPicture = 3,
    OutOfMemory = 4,  ///< Also for a bitmap that cannot be used.
    CannotCopy = 5,  Damaged = 11,
    Found = 13,  ///< No error: a search ends its walk with it.
    ListFull = 14,   MissingRecord = 15,  OverBudget = 20,   TooManyObjects = 21,
    ZorbFailed = 23, ZorbLoadFailed = 24, ZorbNotFound = 25, FileNotFound = 26,
};

template <typename T>
using PigResult = Result<T, PigError>;

constexpr bool failed(PigError error) { return error != PigError::None; }
constexpr bool isTooManyObjects(PigError error) {
    return error == PigError::TooManyObjects || error == PigError::ListFull;
}

/// To the program's error, and back. What has no counterpart is out of memory.
Error pigErrorAlert(PigError error);
PigError pigErrorFromAlert(Error error);

/// The style at the start of every picture.
inline constexpr GraphicStyle kPictureDefaultStyle{.mode = DrawMode::Matted};

inline constexpr size_t kPigHeaderSize = 42;

struct PigHeader {
    int32_t recordCount = 1;  ///< The header is the first.
    int32_t totalSize = kPigHeaderSize;
    Rect contentBounds{};  ///< Around everything that is drawn.
    Rect displayBounds{};
};

/// `Damaged` unless the bytes begin with a picture header and hold the size that it states.
PigResult<PigHeader> pigReadHeader(ByteView picture, ByteOrder order = ByteOrder::Little);
void pigWriteHeader(ByteWriter& out, const PigHeader& header);
inline PigError pigCheckHeader(ByteView picture) { return pigReadHeader(picture).error(); }

/// All zero for what is no picture.
Rect pigGetContentBounds(ByteView picture);
/// The display bounds.
Rect pigGetBounds(ByteView picture);
void pigSetBounds(ByteSpan picture, const Rect& bounds);
/// The size that the header states, for a picture whose records have changed behind it.
void pigSetTotalSize(ByteSpan picture, uint32_t size);

/// How the length of a record is known.
struct PigFraming {
    size_t size;    ///< All of a fixed record; the least that a variable one has.
    bool variable;  ///< Its length follows the opcode.
};

PigFraming pigFraming(PigOpcode opcode);

/// A record that lies wholly inside its picture and is at least as long as its framing says.
struct PigRecord {
    PigOpcode opcode;
    size_t offset;   ///< In the picture.
    ByteView bytes;  ///< From the opcode on.

    /// Reads on behind the opcode and the length.
    ByteReader fields() const;
};

Pattern pigReadPattern(ByteReader& in);

using PigRecordHandler = std::function<PigError(const PigRecord&)>;

/// The one walk over a picture's records; a handler's error ends it. Records above `LastKnown` are
/// skipped. `PigReader` builds on this and says what the records mean.
PigError pigParse(ByteView picture, const PigRecordHandler& handle);
/// The same walk for either byte order, with every record. A handler may overwrite its record.
PigError pigParseAll(ByteView picture, ByteOrder order, const PigRecordHandler& handle);

}  // namespace loom
