#pragma once

// A custom cursor as a course stores it, and as a .cur file holds it.

#include <optional>

#include "core/files/file_ref.h"
#include "platform/base/bytes.h"

namespace loom {

/// Two planes with the top row first. A pixel whose AND bit is set leaves the screen as it is, or with its
/// image bit inverts it; otherwise the image bit chooses white or black.
struct CursorImage {
    Point hotSpot;
    Size size;
    int bitsPerPixel = 1;
    Bytes andPlane;
    Bytes imagePlane;

    size_t rowSize() const { return size_t(size.width) / 8; }
};

Bytes cursCreateRecord(const CursorImage& image);
/// Nothing when the record is cut short or its sizes make no sense.
std::optional<CursorImage> cursParseRecord(ByteView record);
/// The record of the top left 16 by 16 pixels, in the layout that other platforms read.
std::optional<Bytes> cursCreateSmallRecord(ByteView record);

/// The record of the first image of a cursor file that is 32 by 32 pixels of one bit. Nothing for any other
/// file.
std::optional<Bytes> cursParseCurFile(ByteView file);
std::optional<Bytes> cursReadCurFile(const FileRef& file);

}  // namespace loom
