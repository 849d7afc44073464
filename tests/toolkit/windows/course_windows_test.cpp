/*
 * Opens map and presentation windows for a test course and checks that they are restored in order,
 * placed and sized as the course's settings ask. The fixture sets up the registry, the main window
 * and a toolbar, then installs openers that windOpen reaches for a window not yet open. Tests
 * write settings into the top icon and read the resulting placement or window rectangles back.
 */
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_properties.h"
#include "support/test_course.h"
#include "support/window_fixture.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class CourseWindowsTest : public WindowFixture {
protected:
    static constexpr int kToolbarHeight = 30;

    CourseWindowsTest() {
        wndRegistryInit();
        wndSetMainWindow(main);
        wndSetToolbar(make(WindowStyle::Child, {0, 0, 800, kToolbarHeight}, main));
        for (WindowType type : {WindowType::Map, WindowType::Presentation}) {
            windSetOpener(type, [this](const WindowRequest& request) {
                const Window window = make(kCaptionedChild, {40, 90, 300, 300}, main);
                // The opener has to register the window itself: saving, restoring and finding an
                // open window by type and id work on registered entries.
                wndRegister(window, request.type, request.id);
                wndPlaceAfter(window, request.behind);
                return window;
            });
        }
    }
    ~CourseWindowsTest() override {
        // The metrics test leaves its changed metrics in force, so they are restored here,
        // whichever way the test ended.
        wndptRestoreNonClientMetrics();
        wndRegistryTerm();
    }

    static void storeBounds(const Rect& bounds) {
        // A fatal assertion needs a void function and leaves only this helper; the calling test
        // goes on.
        ASSERT_EQ(iconPropSetRect(TestCourse::kTop, PropertyTag::PresentationBounds, bounds), Error::None);
    }

    TestCourse course;
};

TEST_F(CourseWindowsTest, ComeBackInTheirOrderWithoutThoseOfDeletedIcons) {
    const IconId lower = course.add(IconType::Map);
    const IconId gone = course.add(IconType::Map);
    const IconId upper = course.add(IconType::Framework);
    const Window upperWindow = windOpen(WindowType::Map, upper.bits());
    windOpen(WindowType::Map, lower.bits());
    windOpen(WindowType::Map, gone.bits());
    windOpen(WindowType::Presentation);
    // Opening an open window again returns the same one and brings it to the front. From bottom to
    // top the order is now lower, gone, presentation, upper.
    EXPECT_EQ(windOpen(WindowType::Map, upper.bits()), upperWindow);

    windSaveOpenWindows();
    for (const WindowEntry& entry : wndEntries()) wndDestroy(entry.window);
    iconUnlink(gone);
    iconFree(gone);
    course.reopen();
    const ReopenedWindows reopened = windRestoreOpenWindows(true, false);

    std::vector<uint32_t> ids;
    for (const WindowEntry& entry : wndChildEntries()) ids.push_back(entry.id);
    // The list runs from bottom to top. The freed icon's window is left out without disturbing the
    // others, and 0 is the id of the presentation, which was opened without one.
    EXPECT_EQ(ids, (std::vector<uint32_t>{lower.bits(), 0, upper.bits()}));
    // Whatever opens beside them goes below the last and leaves the first on top.
    EXPECT_EQ(wndIdOf(reopened.first), upper.bits());
    EXPECT_EQ(wndIdOf(reopened.last), lower.bits());
}

TEST_F(CourseWindowsTest, PresentationKeepsAStoredPlaceOnlyWithinReach) {
    EXPECT_EQ(wndptSizeForOption(PresentationSize(9)), (Size{640, 400}));
    // A size number without a meaning of its own counts as Variable.
    EXPECT_EQ(wndptSizeForOption(PresentationSize(16)), wndptSizeForOption(PresentationSize::Variable));

    iconSetInfo(course.kTop, sel::kPresentationSize, PresentationSize::Variable);
    // The last two numbers are read as width and height, not as right and bottom, and a minus sign
    // is dropped: -300 and 200 give 300 by 200. The top is counted from below the toolbar, so 20
    // becomes 50.
    storeBounds({50, 20, -300, 200});
    EXPECT_EQ(wndptPresentationPlacement().corner, (Point{50, 20 + kToolbarHeight}));
    EXPECT_EQ(wndptPresentationPlacement().size, (Size{300, 200}));
    storeBounds({50, 2000, 300, 200});
    // A top of 2000 is out of reach, so the corner falls back to one pixel left of and above the
    // free area: (-1, 29).
    EXPECT_EQ(wndptPresentationPlacement().corner, (Point{-1, kToolbarHeight - 1}));
}

TEST_F(CourseWindowsTest, CaptionComesOutOfAFixedSizeInEitherMetrics) {
    iconSetInfo(course.kTop, sel::kPresentationSize, PresentationSize::Fixed640x480);
    iconSetInfo(course.kTop, sel::kTitleBar, true);
    const Window window = windOpen(WindowType::Presentation);
    // The fixed 480 covers caption and client together: 457 + 23 or 460 + 20. The other 8 of the
    // window's 488 lie outside it. Both rounds use the same window, so the second also shows that
    // an open window is fitted anew.
    for (auto [classic, height] : {std::pair(false, 457), std::pair(true, 460)}) {
        iconSetInfo(course.kTop, sel::kWindows31Metrics, classic);
        wndptSetNonClientMetrics();
        wndptApplyMenuBarMode(window, false);
        EXPECT_EQ(clientRect(window).size(), (Size{640, height}));
        EXPECT_EQ(windowRect(window).height(), 488);
    }
}

}  // namespace
}  // namespace loom
