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
    }
}

}  // namespace
}  // namespace loom
