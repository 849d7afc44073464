#include "platform/drawing/region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace loom {
namespace {

constexpr int kGrid = 10;

/// None to three rectangles on a small grid, so that empty, equal, nested, touching and apart ones all come.
Region randomRegion(std::mt19937& random) {
    std::uniform_int_distribution<int> count(0, 3);
    std::uniform_int_distribution<int> coordinate(0, kGrid);
    std::vector<Rect> rects;
    for (int n = count(random); n > 0; --n) {
        const int left = coordinate(random), top = coordinate(random);
        rects.push_back({left, top, std::max(left, coordinate(random)), std::max(top, coordinate(random))});
    }
    return rects.size() == 1 ? Region(rects.front()) : Region(std::span<const Rect>(rects));
}

/// Fails unless the region holds just the grid's pixels that pass the test, in rectangles that do not
/// overlap, with the bounds of those pixels.
template <typename Test>
::testing::AssertionResult holdsPixelsWhere(const Region& region, Test passes) {
    Rect bounds;
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            const Point at{x, y};
            const auto holding =
                std::ranges::count_if(region.rects(), [&](const Rect& rect) { return rect.contains(at); });
            if (holding != (passes(at) ? 1 : 0))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is held " << holding << " times";
            if (holding) bounds = bounds.empty() ? Rect::at(at, {1, 1}) : bounds.united(Rect::at(at, {1, 1}));
        }
    }
    if (region.bounds() != bounds) return ::testing::AssertionFailure() << "wrong bounds";
    return ::testing::AssertionSuccess();
}

/// Fails unless the rectangles lie in bands from the top, each from the left with gaps between them, and no
/// band touches one above it with the same columns: the one form that any way of working a region out gives.
::testing::AssertionResult isBanded(const Region& region) {
    const std::span<const Rect> rects = region.rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].empty()) return ::testing::AssertionFailure() << "an empty rectangle";
        if (i == 0) continue;
        const Rect& before = rects[i - 1];
        const Rect& rect = rects[i];
        const bool sameBand = rect.top == before.top;
        if (sameBand ? rect.bottom != before.bottom || rect.left <= before.right : rect.top < before.bottom)
            return ::testing::AssertionFailure() << "rectangle " << i << " is out of its band";
    }
    // Bands as spans of rectangles that share a top.
    std::vector<std::span<const Rect>> bands;
    for (size_t first = 0, i = 1; i <= rects.size(); ++i) {
        if (i < rects.size() && rects[i].top == rects[first].top) continue;
        bands.push_back(rects.subspan(first, i - first));
        first = i;
    }
    for (size_t i = 1; i < bands.size(); ++i) {
        const bool alike = std::ranges::equal(bands[i - 1], bands[i], [](const Rect& one, const Rect& other) {
            return one.left == other.left && one.right == other.right;
        });
        if (alike && bands[i - 1].front().bottom == bands[i].front().top)
            return ::testing::AssertionFailure() << "bands " << i - 1 << " and " << i << " are one";
    }
    return ::testing::AssertionSuccess();
}

TEST(Region, UnionsAndDifferencesHoldThePixelsOfTheirSets) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        const Region first = randomRegion(random);
        const Region second = randomRegion(random);
        Region united = first;
        united.unite(second);
        EXPECT_TRUE(
            holdsPixelsWhere(united, [&](Point at) { return first.contains(at) || second.contains(at); }))
            << "trial " << trial;
        Region left = first;
        left.subtract(second);
        EXPECT_TRUE(
            holdsPixelsWhere(left, [&](Point at) { return first.contains(at) && !second.contains(at); }))
            << "trial " << trial;
        EXPECT_TRUE(isBanded(left)) << "trial " << trial;
        Region common = first;
        common.intersect(second);
        EXPECT_TRUE(
            holdsPixelsWhere(common, [&](Point at) { return first.contains(at) && second.contains(at); }))
            << "trial " << trial;
        EXPECT_TRUE(isBanded(common)) << "trial " << trial;
    }
}

}  // namespace
}  // namespace loom
