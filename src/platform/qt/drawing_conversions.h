#pragma once

// Between the drawing types of the platform layer and Qt's.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/font.h"
#include "platform/drawing/region.h"

namespace loom {

/// An image over the bitmap's own pixels, which it keeps alive. Nothing is copied, and a `QPainter`
/// on the image draws on the bitmap as long as the `QImage` itself has not been copied.
QImage toQImage(const Bitmap& bitmap);
/// A copy of an image: `BitmapKind::Alpha` when it has an alpha channel, else `BitmapKind::Color`.
Bitmap fromQImage(const QImage& image);

QFont toQFont(Font font);

QRegion toQRegion(const Region& region);
Region fromQRegion(const QRegion& region);

inline QColor toQColor(Color color) { return {color.red(), color.green(), color.blue()}; }
inline Color fromQColor(const QColor& color) { return Color::rgb(color.red(), color.green(), color.blue()); }

}  // namespace loom
