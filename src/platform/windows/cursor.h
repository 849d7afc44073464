#pragma once

// The mouse pointer: its shape and its place.

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/geometry.h"
#include "platform/base/handle.h"

namespace loom {

class Bitmap;

using Cursor = Handle<struct CursorTag>;

enum class StandardCursor : uint32_t {
    Arrow = 1,
    IBeam,
    Wait,
    Cross,
    Hand,
    Help,
    Forbidden,
    Blank,
    SizeAll,
    SizeHorizontal,
    SizeVertical,
    SizeFalling,  ///< top left to bottom right
    SizeRising,
};

/// The desktop's own shapes; they need not be destroyed.
constexpr Cursor standardCursor(StandardCursor shape) { return Cursor(uint32_t(shape)); }

/// From two planes of one bit a pixel, top row first, each row a whole number of bytes. Pixels that would
/// invert the screen are shown black. None when a plane is too short.
Cursor createCursor(Size size, Point hotSpot, ByteView andPlane, ByteView xorPlane);
/// From a bitmap with alpha, such as a piece of artwork.
Cursor createCursor(const Bitmap& image, Point hotSpot);
void destroyCursor(Cursor cursor);
/// A picture of a cursor, with alpha; none for a standard cursor.
Bitmap cursorImage(Cursor cursor);

/// Shows a cursor until another is set, which `Msg::SetCursor` does as the pointer moves; the null cursor
/// hides the pointer. Returns the previous one.
Cursor setMouseCursor(Cursor cursor);
Cursor mouseCursor();

/// On the screen.
Point cursorPosition();
void setCursorPosition(Point onScreen);

}  // namespace loom
