// Painting a screen of 640 x 480 with 200 shapes. All of it should take a quarter of a 60 Hz frame at most
// (4.2 ms), and moving one small object a tenth of that.

#include <benchmark/benchmark.h>

#include "support/test_environment.h"
#include "support/test_screen.h"

namespace loom {
namespace {

// Both benchmarks paint these shapes once before timing starts, then measure only invalidating and
// flushing: the whole screen in one, a small moving box in the other.
constexpr int kShapeCount = 200;

// The number modulo 5 picks the kind, so 200 shapes make 40 of each.
PigShape shapeIn(const Rect& rect, int number) {
    switch (number % 5) {
    case 0: return RectShape{rect};
    case 1: return OvalShape{rect};
    case 2: return RoundRectShape{rect, {20, 20}};
    case 3: return LineShape{rect.topLeft(), rect.bottomRight()};
    default: return PolygonShape{rect, {rect.topLeft(), {rect.right - 1, rect.top}, rect.center()}};
    }
}

void showShapes() {
    for (int i = 0; i < kShapeCount; ++i) {
        const GraphicStyle style{.fillColor = Color::rgb(i, 255 - i, i * 7),
                                 .fillPattern = i % 3 ? kSolidPattern : kCheckerPattern,
                                 .penSize = {1 + i % 4, 1 + i % 4}};
        // Left stays below 570 and top below 430, so a 70 x 50 shape always fits in 640 x 480.
        // Shape 10 lands at 400, 180.
        const Rect rect = Rect::at({i * 97 % 570, i * 61 % 430}, {70, 50});
        TestScreen::show(makeShapeObject(shapeIn(rect, i), style));
    }
    // Paints the shapes now, so that their first painting is not timed.
    screenFlushUpdates();
}

void fullRepaint(benchmark::State& state) {
    isolateTestEnvironment();
    const TestScreen screen;
    showShapes();
    for (auto _ : state) {
        screenInvalidate(screenClientRect(), ScreenLayer::Background);
        screenFlushUpdates();
    }
}

void moveOneObject(benchmark::State& state) {
    isolateTestEnvironment();
    const TestScreen screen;
    showShapes();
    DisplayObject& moved = TestScreen::show(colorBox({0, 200, 20, 220}, kBlack));
    for (auto _ : state) {
        // Invalidated both before and after the move: the old place has to be painted over and the
        // new one drawn.
        moved.invalidate();
        // The left edge wraps within 0 to 619, from 618 to 1 for instance, so the box 20 wide
        // never leaves the screen.
        moved.setBounds(moved.bounds().movedTo({(moved.bounds().left + 3) % 620, 200}));
        moved.invalidate();
        screenFlushUpdates();
    }
}

BENCHMARK(fullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(moveOneObject)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loom
