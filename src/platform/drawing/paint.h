#pragma once

// Inside this folder only: a brush and a raster operation, ready for rows of pixels.

#include "platform/drawing/dc_record.h"

namespace loom {

/// The ternary operation that does what a mix does.
RasterOp rasterOpOf(Mix mix);

/// A raster operation with its brush pixel filled in. Whatever the operation, what is left of it is
/// `constant ^ (D & dest) ^ (S & source) ^ (S & D & both)`.
struct Combiner {
    Pixel constant = 0;
    Pixel dest = 0;
    Pixel source = 0;
    Pixel both = 0;

    /// The result is always opaque.
    Combiner(RasterOp op, Pixel brush);

    Pixel operator()(Pixel s, Pixel d) const { return constant ^ (s & source) ^ (d & (dest ^ (s & both))); }
};

class Paint {
public:
    Paint(const DcRecord& dc, const Brush& brush, RasterOp op);

    /// Whether it leaves every pixel as it is.
    bool isIdle() const { return idle_; }

    /// Paints `count` pixels that begin at `at` in the image and at `out` in memory.
    void fill(Pixel* out, Point at, int count) const;
    void combine(Pixel* out, const Pixel* source, Point at, int count) const;

private:
    /// The pattern's row, turned so that its highest bit belongs to the pixel at `at`.
    uint8_t bitsAt(Point at) const;

    Pattern pattern_{};
    Point origin_;
    Combiner foreground_;
    Combiner background_;
    bool idle_;
};

}  // namespace loom
