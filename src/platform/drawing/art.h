#pragma once

// The program's artwork: `resources/art/<group>/<name>.svg`, asked for as "<group>/<name>".

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

struct ColorSwap {
    Color from;
    Color to;
};

/// How a piece of artwork is rendered.
struct ArtLook {
    /// Stretches it to this size; by default it has the size that its file states.
    Size size{};
    /// Greyed and faint.
    bool disabled = false;
    /// Colours of the file, where they are written as `#rrggbb`, and what they become.
    std::vector<ColorSwap> swaps;
};

bool artExists(std::string_view name);
/// The size that the file states; 0 by 0 when there is no such artwork.
Size artSize(std::string_view name);
/// The part of the plane that the file shows; empty when there is no such artwork.
Rect artViewBox(std::string_view name);

/// A `BitmapKind::Alpha` rendering, made once and shared: do not draw on it. None when there is no
/// such artwork.
Bitmap artBitmap(std::string_view name, const ArtLook& look = {});

/// Blends artwork over the destination, its top-left corner at a point.
void drawArt(Dc dc, Point at, std::string_view name, const ArtLook& look = {});

/// A monochrome mask of a bitmap with alpha: white where it is mostly clear, black elsewhere.
Bitmap transparencyMask(const Bitmap& bitmap);
/// A greyed, faint copy of any bitmap, for `drawBlended`.
Bitmap disabledBitmap(const Bitmap& bitmap);

}  // namespace loom
