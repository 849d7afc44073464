#include "graphics/shapes/marquee.h"

#include <gtest/gtest.h>

#include "platform/drawing/shapes.h"
#include "platform/system/clock.h"
#include "platform/windows/application.h"
#include "platform/windows/paint.h"
#include "platform/windows/window.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

TEST(Marquee, CrawlsFollowsTheCornerAndLeavesNoTrace) {
    InjectedClock clock;
    const PlatformSession platform;
    registerWindowClass({.name = "Plain"});
    const Window window =
        createWindow({.className = "Plain", .style = WindowStyle::Visible, .rect = {0, 0, 80, 60}});
    fillRect(windowDc(window), {0, 0, 80, 60}, kWhite);
    const auto picture = [&] { return dcBitmap(windowDc(window)).clone(); };
    {
        Marquee marquee(window, {40, 30}, {70, 50});
        marquee.moveTo({10, 5});
        const Bitmap before = picture();
        EXPECT_EQ(inkBounds(before), (Rect{10, 5, 41, 31}));
        clock.advance(100);
        marquee.moveTo({10, 5});
        EXPECT_NE(artOfBitmap(picture()), artOfBitmap(before));
    }
    clock.advance(100);
    taskPollAll();
    EXPECT_TRUE(inkBounds(picture()).empty());
}

}  // namespace
}  // namespace loom
