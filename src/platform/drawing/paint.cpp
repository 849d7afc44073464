/*
 * Combines a brush, an optional source and the destination by a raster operation, a run of pixels
 * at a time. A Combiner turns the operation's table and one brush colour into masks, which spares
 * a table lookup for each pixel. A Paint holds two of them, for the clear and the set bits of an 8
 * by 8 pattern; fill works without a source, combine with one.
 */
#include "platform/drawing/paint.h"

#include <algorithm>
#include <bit>

namespace loom {
namespace {

constexpr Pixel kColorBits = ~kPixelAlphaBits;
constexpr uint8_t kLeftmostBit = 0x80;
/// A pattern brush repeats every so many pixels across and down.
constexpr int kPatternSide = 8;
static_assert(std::tuple_size_v<Pattern> == kPatternSide);
constexpr int kPatternMask = kPatternSide - 1;

// The table's upper half holds the results for a set brush bit, the lower half those for a clear
// one. Equal halves, as in 0xCC, make the brush irrelevant; 0xF0 needs it.
bool usesBrush(RasterOp op) {
    const auto table = static_cast<unsigned>(op);
    return table >> 4 != (table & 0x0F);
}

Combiner foregroundOf(const DcRecord& dc, const Brush& brush, RasterOp op) {
    return {op, dc.resolve(brush.kind == Brush::Kind::Patterned ? dc.attributes.textColor : brush.color)};
}

Combiner backgroundOf(const DcRecord& dc, const Brush& brush, RasterOp op) {
    const bool seeThrough =
        brush.kind == Brush::Kind::Hatched && dc.attributes.backgroundMode == BackgroundMode::Transparent;
    return {seeThrough ? RasterOp::Keep : op, dc.resolve(dc.attributes.backgroundColor)};
}

}  // namespace

RasterOp rasterOpOf(Mix mix) {
    // Each half of the mix's table is repeated for both values of the source.
    const auto table = static_cast<unsigned>(mix);
    // Mix 6 gives 2 * 0x05 | 1 * 0x50 = 0x5A.
    return static_cast<RasterOp>((table & 3) * 0x05 | (table >> 2) * 0x50);
}

Combiner::Combiner(RasterOp op, Pixel brush) {
    const auto resultFor = [op, brush](unsigned sourceBit, unsigned destBit) {
        const unsigned table = static_cast<unsigned>(op) >> (sourceBit * 2 + destBit);
        return (((table & 0x10) != 0 ? brush : 0) | ((table & 0x01) != 0 ? ~brush : 0)) & kColorBits;
    };
    // The result is written as an xor of masks. For table 0x5A neither is the brush, dest comes to
    // all colour bits, and source and both are 0: the destination xor the brush.
    const Pixel neither = resultFor(0, 0);
    // The alpha bits sit in the constant alone, so every result has them set.
    constant = neither | kPixelAlphaBits;
    dest = neither ^ resultFor(0, 1);
    source = neither ^ resultFor(1, 0);
    both = neither ^ dest ^ source ^ resultFor(1, 1);
}

Paint::Paint(const DcRecord& dc, const Brush& brush, RasterOp op)
    : pattern_(usesBrush(op) ? brush.pattern : Pattern{}),
      origin_(dc.attributes.brushOrigin + dc.target.origin),
      foreground_(foregroundOf(dc, brush, op)),
      background_(backgroundOf(dc, brush, op)),
      idle_(op == RasterOp::Keep || (usesBrush(op) && !brush)) {}

uint8_t Paint::bitsAt(Point at) const {
    // Rotation brings the bit for at.x to the leftmost place. The mask also wraps points before
    // the origin: -1 becomes 7.
    return std::rotl(pattern_[static_cast<size_t>((at.y - origin_.y) & kPatternMask)],
                     (at.x - origin_.x) & kPatternMask);
}

void Paint::fill(Pixel* out, Point at, int count) const {
    const uint8_t bits = bitsAt(at);
    if (bits == 0 && foreground_.dest == 0) {
        std::fill_n(out, count, foreground_.constant);
        return;
    }
    // One period of the pattern, so that the loops below have no branch.
    std::array<Pixel, kPatternSide> constants{};
    std::array<Pixel, kPatternSide> masks{};
    for (size_t x = 0; x < kPatternSide; ++x) {
        const Combiner& combiner = (bits & kLeftmostBit >> x) != 0 ? background_ : foreground_;
        constants[x] = combiner.constant;
        masks[x] = combiner.dest;
    }
    // The run advances by whole periods, so the arrays stay aligned for the next step and the
    // remainder.
    for (; count >= kPatternSide; count -= kPatternSide, out += kPatternSide)
        for (size_t x = 0; x < kPatternSide; ++x) out[x] = constants[x] ^ (out[x] & masks[x]);
    for (size_t x = 0; x < static_cast<size_t>(count); ++x) out[x] = constants[x] ^ (out[x] & masks[x]);
}

void Paint::combine(Pixel* out, const Pixel* source, Point at, int count) const {
    const uint8_t bits = bitsAt(at);
    const Combiner foreground = foreground_;
    const Combiner background = background_;
    // Also the way for an operation without the brush, whose pattern the constructor cleared.
    if (bits == 0) {
        for (int x = 0; x < count; ++x) out[x] = foreground(source[x], out[x]);
        return;
    }
    for (int x = 0; x < count; ++x)
        out[x] =
            ((bits & kLeftmostBit >> (x & kPatternMask)) != 0 ? background : foreground)(source[x], out[x]);
}

}  // namespace loom
