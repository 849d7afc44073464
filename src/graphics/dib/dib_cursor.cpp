/*
 * Copies the monochrome form of a DIB, row by row, into the top-left corner of a cursor-sized
 * shape, so a smaller image keeps its scale.
 */
#include "graphics/dib/dib_cursor.h"

#include "graphics/dib/dib_bitmaps.h"

namespace loom {

Cursor dibToCursor(const DibView& dib) {
    if (!Rect::at({}, kDibCursorSize).contains(dib.header.bounds())) return {};
    const Bitmap image = dibToMonoBitmap(dib);
    if (!image) return {};
    const Bitmap shape(kDibCursorSize, BitmapKind::Alpha);
    for (int y = 0; y < image.height(); ++y) std::copy_n(image.row(y), image.width(), shape.row(y));
    return createCursor(shape, {});
}

}  // namespace loom
