#pragma once

// The bitmaps of pictures. A small one lies in the stream, and a large one in a record of the picture's
// file; the colour table is a record of the stream before it.

#include <optional>

#include "core/ids.h"
#include "graphics/dib/dib.h"
#include "graphics/picture/pig_shape.h"
#include "storage/records/records.h"

namespace loom {

/// A reduced mask that saves hit tests from loading a bitmap record.
struct PigHitMask {
    DibView mask;
    Rect rect;  ///< What stands for the source rectangle.
};

struct PigBitmap {
    DibView image;
    std::optional<DibView> mask{};  ///< 0 is transparent and 1 opaque.
    Rect source{};
    Rect destination{};

    /// False when the image needs a colour table and the stream has given none.
    bool hasColors() const { return image.header.bitCount > 8 || !image.colors.empty(); }
};

/// A bitmap as the stream tells of it.
struct PigBitmapHead {
    Rect source{};
    Rect destination{};
    std::optional<RecordId> record{};  ///< None when it lies in the stream.
    std::optional<PigHitMask> hitMask{};
    /// Counted from the start of `bytes`, or of the record.
    std::optional<size_t> maskOffset{};
    size_t imageOffset = 0;
    ByteView bytes{};  ///< Of the stream's record.
};

/// Where a `BitmapInRecord` has the record's number.
inline constexpr size_t kPigRecordNumberOffset = 10;

PigResult<PigBitmapHead> pigReadBitmapHead(const PigRecord& record, FileIndex file);

/// Keeps the record that its bits lie in.
struct LoadedPigBitmap : PigBitmap {
    RecordLock record;
};

PigResult<LoadedPigBitmap> pigLoadBitmap(const PigBitmapHead& head, std::span<const Color> colors);

/// A bitmap that would take more than this in the stream goes into a record, if there is a file.
inline constexpr size_t kPigInlineBitmapLimit = 4096;

/// About what a bitmap takes in the stream.
size_t pigBitmapRecordSize(const DibHeader& header, DrawMode mode);

/// The content of a bitmap record: the mask if there is one, then the image without its colour table.
Bytes dibPackRecord(const DibView& image, const std::optional<DibView>& mask);
/// The same at the end of a stream, without a copy on the way.
void dibPackRecordTo(ByteWriter& out, const DibView& image, const std::optional<DibView>& mask);

/// The mask that a bitmap which has none takes in a mode, white being its transparent colour: matted, the
/// white that reaches the border; transparent, inverse or erasing, every white pixel. None in the other
/// modes, when matted white nowhere reaches the border, or when it cannot be made.
std::optional<Dib> pigModeMask(const DibView& image, DrawMode mode);

/// Draws in the style's mode, and an image of two colours in its fill colours.
PigError pigDrawBitmap(Dc dc, const PigBitmap& bitmap, const GraphicStyle& style);

}  // namespace loom
