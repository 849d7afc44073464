/*
 * Hands windows a writer in place of finished pixels and checks when it runs, how much it writes
 * and what then shows. Each pattern pixel encodes its own position, so a shifted or misplaced part
 * gives a wrong color, and a counter shared with the writer reveals needless or repeated runs.
 * Results are read in three places: the window's image, the screen, and what was handed to the
 * desktop. Reading the image can itself run the writer, so the order of reads and counts matters.
 */
#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/caret.h"
#include "platform/windows/paint.h"
#include "platform/windows/screen.h"
#include "support/window_fixture.h"

namespace loom {
namespace {

using LatePixelsTest = WindowFixture;

/// Each pixel tells where it lies in the rectangle written.
Pixel patternAt(Point at, Pixel tint) { return 0xFF000000 | tint | Pixel(at.x) << 8 | Pixel(at.y); }

/// A writer of the pattern that counts the pixels it writes.
LatePixels pattern(Pixel tint, int& written) {
    // The part is given in coordinates of the written rectangle, while first points at the part's
    // own top left pixel and the stride counts pixels. For a part starting at 10,20, the pixel
    // 12,21 goes to first[stride + 2]. The counter is held by reference and must outlive the
    // writer's last run.
    return std::make_shared<const PixelWriter>([tint, &written](const Rect& part, Pixel* first, int stride) {
        for (int y = part.top; y < part.bottom; ++y) {
            for (int x = part.left; x < part.right; ++x)
                first[(y - part.top) * stride + x - part.left] = patternAt({x, y}, tint);
        }
        written += part.width() * part.height();
    });
}

TEST_F(LatePixelsTest, AreShownAndReadBackAsWrittenAtOnceBeneathWhatIsDrawnLater) {
    const Window window = make(kCaptionedChild, {10, 10, 210, 210}, main);
    settle();
    const Rect place{5, 5, 105, 85};
    int written = 0;
    ASSERT_TRUE(writePixelsLater(windowDc(window), place, pattern(0x00000000, written)));
    const auto onScreen = [&](Point at) { return screenPixel(clientToScreen(window, at)); };
    const auto readBack = [&](Point at) { return getPixel(windowDc(window), at); };
    const auto expected = [&](Point at, Pixel tint = 0) {
        // The pattern counts from the rectangle's corner: window point 6,7 is 1,2 in it, which
        // gives 0x0102 in the low bytes.
        return colorOf(patternAt(at - place.topLeft(), tint));
    };

    // The screen is painted from the writer, and the image only once something reads it.
    EXPECT_EQ(onScreen({6, 7}), expected({6, 7}));
    const int shownOnly = written;
    // Reading one pixel writes the whole rectangle into the image, 100 * 80 = 8000 pixels; the
    // next read finds it there and adds nothing.
    EXPECT_EQ(readBack({104, 84}), expected({104, 84}));
    EXPECT_EQ(written, shownOnly + place.width() * place.height());
    EXPECT_EQ(readBack({5, 5}), expected({5, 5}));
    EXPECT_EQ(written, shownOnly + place.width() * place.height());

    // Drawing over a part after another late write lies above it, on the screen and in the image.
    int second = 0;
    // The tint sets the second pattern apart from the first, which has the same positions.
    ASSERT_TRUE(writePixelsLater(windowDc(window), place, pattern(0x00800000, second)));
    fillRect(windowDc(window), {50, 40, 70, 60}, Color::rgb(255, 0, 0));
    // One point lies in the filled rectangle, one in the second pattern alone, and one just
    // outside the place, where the window's background must remain.
    for (const auto& [at, color] : {std::pair(Point{55, 45}, Color::rgb(255, 0, 0)),
                                    std::pair(Point{20, 30}, expected({20, 30}, 0x00800000)),
                                    std::pair(Point{4, 4}, systemColor(SystemColor::Window))}) {
        EXPECT_EQ(onScreen(at), color) << at.x << "," << at.y;
        EXPECT_EQ(readBack(at), color) << at.x << "," << at.y;
    }
}

TEST_F(LatePixelsTest, AreWrittenWithinTheClipAndLetGoOnceDrawnOverWhole) {
    const Window window = make(kCaptionedChild, {10, 10, 210, 210}, main);
    settle();
    const auto readBack = [&](Point at) { return getPixel(windowDc(window), at); };
    int clipped = 0;
    {
        const OwnedDc dc = windowDc(window);
        setClipRegion(dc, Region(Rect{0, 0, 30, 20}));
        ASSERT_TRUE(writePixelsLater(dc, {10, 10, 50, 50}, pattern(0, clipped)));
    }
    // The clip cuts pixels off without moving the pattern: 15,15 is still 5,5 of a rectangle that
    // starts at 10,10.
    EXPECT_EQ(readBack({15, 15}), colorOf(patternAt({5, 5}, 0)));
    EXPECT_EQ(readBack({35, 35}), systemColor(SystemColor::Window));
    // The clip and the rectangle share 10,10 to 30,20.
    EXPECT_EQ(clipped, 20 * 10);

    int first = 0;
    int second = 0;
    LatePixels kept = pattern(0, first);
    // The weak pointer does not keep the writer alive, and the move below gives up the test's own
    // hold, so expiry shows that the window let go too.
    const std::weak_ptr<const PixelWriter> earlier = kept;
    ASSERT_TRUE(writePixelsLater(windowDc(window), {0, 0, 60, 60}, std::move(kept)));
    ASSERT_TRUE(writePixelsLater(windowDc(window), {0, 0, 60, 60}, pattern(0x00400000, second)));
    EXPECT_TRUE(earlier.expired());
    // The covered writer was dropped without ever running.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(readBack({59, 59}), colorOf(patternAt({59, 59}, 0x00400000)));
    EXPECT_EQ(second, 60 * 60);
}

TEST_F(LatePixelsTest, ReachTheDesktopOnceAndNeverOverWhatLiesAboveThem) {
    const Window window = make(kCaptionedChild, {10, 10, 310, 310}, main);
    const Window above = make(kCaptionedChild, {150, 150, 250, 250}, main);
    settle();
    const auto handed = [&](Point at) { return handedPixel(clientToScreen(window, at)); };
    const auto onScreen = [&](Point at) { return screenPixel(clientToScreen(window, at)); };
    // Both windows have the same kind of frame, so this is 150 - 10 + 50 = 190 each way, inside
    // the 200 by 200 written below.
    const Point underTheOther = screenToClient(window, clientToScreen(above, {50, 50}));
    const Color otherShows = *handed(underTheOther);
    int written = 0;
    // Returns how many pixels the first presentation took from the writer; the second must take
    // none, as nothing has changed.
    const auto writeAndShow = [&](const Rect& place) {
        const int before = written;
        EXPECT_TRUE(writePixelsLater(windowDc(window), place, pattern(0, written)));
        presentWindows();
        const int shown = written - before;
        presentWindows();
        EXPECT_EQ(written - before, shown) << "shown again";
        return shown;
    };

    // The other window keeps what it showed, and what the desktop holds is what the window shows.
    writeAndShow({0, 0, 200, 200});
    EXPECT_EQ(handed(underTheOther), otherShows);
    for (const Point at : {Point{10, 20}, Point{199, 5}}) {
        EXPECT_EQ(handed(at), colorOf(patternAt(at, 0))) << at.x << "," << at.y;
        EXPECT_EQ(handed(at), onScreen(at)) << at.x << "," << at.y;
    }

    // The caret stays over them.
    destroyWindow(above);
    settle();
    createCaret(window, {2, 10});
    // The caret covers 30 to 31 across and 60 to 69 down, so the point 31,65 read below lies in
    // it.
    setCaretPosition({30, 60});
    showCaret(window);
    presentWindows();
    writeAndShow({0, 0, 200, 200});
    EXPECT_EQ(handed({31, 65}), onScreen({31, 65}));
    EXPECT_NE(handed({31, 65}), colorOf(patternAt({31, 65}, 0)));
    destroyCaret();

    // Once the window has grown, a frame written where it grew is handed whole.
    resizeWindow(window, {450, 400});
    // The earlier writer adds to the same counter, so whatever the resize sets off is finished
    // before the next count begins.
    settle();
    presentWindows();
    const Rect wider{0, 0, 400, 300};
    EXPECT_EQ(writeAndShow(wider), wider.width() * wider.height());
    // Both points lie beyond the 200 by 200 written before, so only the new frame can have put the
    // pattern there.
    for (const Point at : {Point{399, 299}, Point{250, 200}}) {
        EXPECT_EQ(handed(at), colorOf(patternAt(at, 0))) << at.x << "," << at.y;
        EXPECT_EQ(handed(at), onScreen(at)) << at.x << "," << at.y;
    }
}

}  // namespace
}  // namespace loom
