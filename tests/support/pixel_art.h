/*
 * Converts between rows of text and bitmaps pixel by pixel, so that a test can draw its input and
 * compare the result as readable strings. Row and column in the text are y and x in the bitmap.
 */
#pragma once

// Small black and white bitmaps written as text: '#' is black, '.' white and '?' any other colour.

#include <string>
#include <vector>

#include "platform/drawing/bitmap.h"

namespace loom {

using PixelArt = std::vector<std::string>;

inline Bitmap whiteBitmap(Size size, BitmapKind kind = BitmapKind::Color) {
    Bitmap bitmap(size, kind);
    bitmap.fill(kWhite);
    return bitmap;
}

// The first row sets the width, so there must be one, and no later row may be shorter. Everything
// but '#' turns white, so a '?' from artOfBitmap does not survive the way back.
inline Bitmap bitmapOfArt(const PixelArt& rows, BitmapKind kind = BitmapKind::Color) {
    Bitmap bitmap({int(rows[0].size()), int(rows.size())}, kind);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.row(y)[x] = rows[y][x] == '#' ? kBlackPixel : kWhitePixel;
    }
    return bitmap;
}

inline PixelArt artOfBitmap(const Bitmap& bitmap) {
    PixelArt rows(bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const Color color = bitmap.colorAt({x, y});
            rows[y] += color == kBlack ? '#' : color == kWhite ? '.' : '?';
        }
    }
    return rows;
}

/// The smallest rectangle around everything that is not white.
inline Rect inkBounds(const Bitmap& bitmap) {
    Rect bounds;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // Right and bottom lie one past the pixel: ink at (2, 1) adds {2, 1, 3, 2}. A bitmap
            // all in white leaves the default Rect.
            if (bitmap.row(y)[x] != kWhitePixel) bounds = bounds.united({x, y, x + 1, y + 1});
        }
    }
    return bounds;
}

}  // namespace loom
