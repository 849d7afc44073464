#include "platform/drawing/region.h"

#include <algorithm>
#include <utility>

#include "platform/qt/drawing_conversions.h"

namespace loom {
namespace {

QRect toQt(const Rect& rect) {
    return {QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)};
}

std::vector<Rect> bandsOf(const QRegion& region) {
    std::vector<Rect> bands;
    bands.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect& rect : region)
        bands.push_back({rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
    return bands;
}

/// Uniting by halves keeps the many rows of a shape from taking quadratic time.
QRegion unionOf(std::span<const Rect> rects) {
    if (rects.empty()) return {};
    if (rects.size() == 1) return rects[0].empty() ? QRegion() : QRegion(toQt(rects[0]));
    const size_t half = rects.size() / 2;
    return unionOf(rects.first(half)) | unionOf(rects.subspan(half));
}

/// A region that is one rectangle around all of another is the union of the two, and the other minus it
/// is nothing: those need no working out, which is most of what a playing movie asks for each frame.
bool coversAll(const Region& one, const Region& other) {
    return one.rects().size() == 1 && one.bounds().contains(other.bounds());
}

/// A rectangle less another that overlaps it, in the bands that the general way gives: what lies above the
/// other, what lies left and right of it, and what lies below.
std::vector<Rect> rectLess(const Rect& whole, const Rect& hole) {
    const Rect cut = whole.intersected(hole);
    std::vector<Rect> bands;
    if (cut.top > whole.top) bands.push_back({whole.left, whole.top, whole.right, cut.top});
    if (cut.left > whole.left) bands.push_back({whole.left, cut.top, cut.left, cut.bottom});
    if (cut.right < whole.right) bands.push_back({cut.right, cut.top, whole.right, cut.bottom});
    if (cut.bottom < whole.bottom) bands.push_back({whole.left, cut.bottom, whole.right, whole.bottom});
    return bands;
}

/// Whether a band lies right under another, with rectangles of the same columns.
bool continuesBand(std::span<const Rect> above, std::span<const Rect> below) {
    return above.front().bottom == below.front().top &&
           std::ranges::equal(above, below, [](const Rect& one, const Rect& other) {
               return one.left == other.left && one.right == other.right;
           });
}

/// The part of a region's bands within a rectangle. Two bands that the cut leaves touching and alike become
/// one, as the general way has them.
std::vector<Rect> bandsWithin(std::span<const Rect> bands, const Rect& rect) {
    std::vector<Rect> kept;
    kept.reserve(bands.size());
    size_t lastBand = 0;  // where the last band that was kept begins
    for (size_t band = 0, next = 0; band < bands.size(); band = next) {
        const size_t first = kept.size();
        for (next = band; next < bands.size() && bands[next].top == bands[band].top; ++next) {
            const Rect cut = bands[next].intersected(rect);
            if (!cut.empty()) kept.push_back(cut);
        }
        if (kept.size() == first) continue;
        const std::span<Rect> above(kept.data() + lastBand, first - lastBand);
        const std::span<const Rect> below(kept.data() + first, kept.size() - first);
        if (above.empty() || !continuesBand(above, below)) {
            lastBand = first;
            continue;
        }
        for (Rect& part : above) part.bottom = below.front().bottom;
        kept.resize(first);
    }
    return kept;
}

}  // namespace

Region::Region(const Rect& rect) {
    if (!rect.empty()) assign({rect});
}

Region::Region(std::span<const Rect> rects) { assign(bandsOf(unionOf(rects))); }

bool Region::contains(Point point) const {
    return std::ranges::any_of(rects_, [point](const Rect& rect) { return rect.contains(point); });
}

bool Region::intersects(const Rect& rect) const {
    return std::ranges::any_of(rects_, [&](const Rect& own) { return own.intersects(rect); });
}

void Region::unite(const Region& other) {
    if (other.empty() || coversAll(*this, other)) return;
    if (empty() || coversAll(other, *this)) {
        *this = other;
        return;
    }
    assign(bandsOf(toQRegion(*this) | toQRegion(other)));
}

void Region::intersect(const Region& other) {
    if (rects_.size() <= 1 && other.rects_.size() <= 1)
        *this = Region(bounds_.intersected(other.bounds_));
    else if (other.rects_.size() == 1)
        assign(bandsWithin(rects_, other.bounds_));
    else if (rects_.size() == 1)
        assign(bandsWithin(other.rects_, bounds_));
    else
        assign(bandsOf(toQRegion(*this) & toQRegion(other)));
}

void Region::subtract(const Region& other) {
    if (empty() || other.empty() || !bounds_.intersects(other.bounds_)) return;
    if (coversAll(other, *this)) {
        *this = Region();
        return;
    }
    if (rects_.size() == 1 && other.rects_.size() == 1) return assign(rectLess(bounds_, other.bounds_));
    assign(bandsOf(toQRegion(*this) - toQRegion(other)));
}

void Region::offset(Point delta) {
    if (empty()) return;
    for (Rect& rect : rects_) rect = rect.moved(delta);
    bounds_ = bounds_.moved(delta);
}

void Region::assign(std::vector<Rect> bands) {
    rects_ = std::move(bands);
    bounds_ = empty() ? Rect{} : rects_.front();
    for (const Rect& rect : rects_) bounds_ = bounds_.united(rect);
}

QRegion toQRegion(const Region& region) {
    if (region.empty()) return {};
    std::vector<QRect> rects;
    rects.reserve(region.rects().size());
    for (const Rect& rect : region.rects()) rects.push_back(toQt(rect));
    QRegion result;
    result.setRects(rects.data(), static_cast<int>(rects.size()));
    return result;
}

Region fromQRegion(const QRegion& region) { return Region(bandsOf(region)); }

}  // namespace loom
