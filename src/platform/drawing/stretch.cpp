/*
 * Scales a part of a bitmap to another size. Stretch::between() sorts the edges and keeps flips as
 * flags; mapAxis() then finds, for columns and rows separately, which source range falls on each
 * destination one. Each result pixel merges the block where its column range and row range cross.
 * Just the wanted part that the source covers is computed, so the result carries its own place.
 */
#include "platform/drawing/stretch.h"

#include <algorithm>
#include <array>
#include <vector>

namespace loom {
namespace {

/// The rows or columns from `begin` up to, but not including, `end`.
struct Range {
    int begin = 0;
    int end = 0;

    // 64 bits keep the products in mapAxis() and averageOf() from overflowing an int.
    int64_t length() const { return int64_t(end) - begin; }
};

/// For a run of destination rows or columns, the source ones that fall on each.
struct AxisMap {
    // The destination coordinate of the first entry; the others follow without gaps, since source
    // ranges outside the bitmap can occur only at the two ends.
    int first = 0;
    std::vector<Range> sources;

    int count() const { return int(sources.size()); }
};

AxisMap mapAxis(Range from, Range to, bool mirror, bool merge, Range wanted, int sourceSize) {
    AxisMap map;
    for (int at = std::max(to.begin, wanted.begin); at < std::min(to.end, wanted.end); ++at) {
        // A mirrored axis counts from the far end.
        const int64_t step = mirror ? to.end - 1 - at : at - to.begin;
        const auto sourceAt = [&](int64_t halfSteps) {
            return int(from.begin + halfSteps * from.length() / (2 * to.length()));
        };
        // Positions are in half destination pixels: step s starts at 2s and has its centre at 2s +
        // 1. Shrinking 4 to 2 merges [0, 2) and [2, 4), while sampling takes 1 and 3. Enlarging 2
        // to 4 samples 0, 0, 1, 1.
        Range range = merge && from.length() > to.length()
                          ? Range{sourceAt(2 * step), sourceAt(2 * step + 2)}
                          : Range{sourceAt(2 * step + 1), sourceAt(2 * step + 1) + 1};
        range = {std::max(range.begin, 0), std::min(range.end, sourceSize)};
        if (range.length() <= 0) continue;
        if (map.sources.empty()) map.first = at;
        map.sources.push_back(range);
    }
    return map;
}

// The visitor is copied for each row, so it must gather its result through references.
template <class Visit>
void forEachPixel(const Bitmap& source, Range columns, Range rows, Visit visit) {
    for (int y = rows.begin; y < rows.end; ++y)
        std::for_each(source.row(y) + columns.begin, source.row(y) + columns.end, visit);
}

Pixel averageOf(const Bitmap& source, Range columns, Range rows) {
    std::array<uint64_t, 4> sums{};
    forEachPixel(source, columns, rows, [&sums](Pixel pixel) {
        for (size_t channel = 0; channel < sums.size(); ++channel)
            sums[channel] += pixel >> 8 * channel & 0xFF;
    });
    const uint64_t count = columns.length() * rows.length();
    Pixel average = 0;
    // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3.
    for (size_t channel = 0; channel < sums.size(); ++channel)
        average |= Pixel((sums[channel] + count / 2) / count) << 8 * channel;
    return source.isMono() ? monoPixelOf(colorOf(average)) : average;
}

Pixel mergedPixel(const Bitmap& source, Range columns, Range rows, StretchMode mode) {
    Pixel merged = source.row(rows.begin)[columns.begin];
    if (columns.length() == 1 && rows.length() == 1) return merged;
    if (mode == StretchMode::Smooth) return averageOf(source, columns, rows);
    forEachPixel(source, columns, rows, [&](Pixel pixel) {
        // With AND a black pixel wins, with OR a white one. Sampling does not get here, as its
        // ranges hold one pixel.
        merged = mode == StretchMode::KeepBlack ? merged & pixel : merged | pixel;
    });
    return merged;
}

}  // namespace

Stretch Stretch::between(const Rect& from, const Rect& to) {
    // Flips in both rectangles cancel out, so a mirror needs exactly one of them.
    return {from.normalized(), to.normalized(), (from.right < from.left) != (to.right < to.left),
            (from.bottom < from.top) != (to.bottom < to.top)};
}

PlacedBitmap stretchPixels(const Bitmap& source, const Stretch& stretch, StretchMode mode,
                           const Rect& wanted) {
    const auto& [from, to, mirrorX, mirrorY] = stretch;
    // An empty destination would also make mapAxis() divide by zero.
    if (from.empty() || to.empty()) return {};
    const bool merge = mode != StretchMode::Sample;
    const AxisMap columns = mapAxis({from.left, from.right}, {to.left, to.right}, mirrorX, merge,
                                    {wanted.left, wanted.right}, source.width());
    const AxisMap rows = mapAxis({from.top, from.bottom}, {to.top, to.bottom}, mirrorY, merge,
                                 {wanted.top, wanted.bottom}, source.height());
    const Bitmap result({columns.count(), rows.count()}, source.kind());
    for (int y = 0; y < result.height(); ++y) {
        Pixel* out = result.row(y);
        for (const Range column : columns.sources)
            *out++ = mergedPixel(source, column, rows.sources[y], mode);
    }
    return {result, Rect::at({columns.first, rows.first}, result.size())};
}

}  // namespace loom
