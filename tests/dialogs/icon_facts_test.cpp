/*
 * Checks the dialogs opened from a map icon: what the properties list tells, how its window grows,
 * and where the description, library and connections windows open. Scripts build the icons and
 * open the dialogs, which are then found by window type and measured against the map's own layout
 * functions, so few positions are written out as numbers. The last test needs no application and
 * draws a picture well straight into a bitmap.
 */
#include "dialogs/properties/property_frame.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/layout.h"
#include "mapwin/map/map_windows.h"
#include "platform/base/bytes.h"
#include "platform/controls/list.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/system_colors.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "toolkit/dialog/dialog_ids.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

using MapProperties = ApplicationTest;

TEST_F(MapProperties, LevelsAndPanesAreTold) {
    // Indentation in the build script nests the icons. Inside the framework's entry pane the
    // levels count from 1 again, so F is 1 and E is 2.
    EXPECT_EQ(valueOf("build\n  framework F\n    entry map E\n.\nselecticon E\nmenu Modify/Icon/Properties\n"
                      "choices #20"),
              "1 [Untitled], Entry: 1 F, Entry: 2 E");
    // A row is a line of the titles' font.
    const Window chainList = childWindowById(wndFindByType(windowTypeOf(DialogId::MapProperties)), 20);
    EXPECT_EQ(listEntryRect(chainList, 0).height(), uiFontGet(UiFont::Label).lineHeight());

    // Deep levels are levels too, and only the innermost 128 maps are listed.
    std::string script = "press #2\nnew\nbuild\n";
    for (int depth = 1; depth <= 131; ++depth)
        script += std::string(depth * 2, ' ') + "map M" + std::to_string(depth) + '\n';
    // The course's own map is level 1, so map Mn is level n + 1 and M131 is level 132. Listing 128
    // of them starts at 132 - 128 + 1 = 5, which is M4.
    const std::string chain =
        valueOf(script + ".\nselecticon M131\nmenu Modify/Icon/Properties\nchoices #20");
    EXPECT_TRUE(chain.starts_with("5 M4, 6 M5, ")) << chain;
    EXPECT_TRUE(chain.ends_with(", 129 M128, 130 M129, 131 M130, 132 M131")) << chain;
    // No framework lies in this chain, so no row may carry a pane's name.
    EXPECT_EQ(chain.find("Entry"), std::string::npos);
    EXPECT_EQ(chain.find("Exit"), std::string::npos);
}

TEST_F(MapProperties, TheListGrowsByWholeRowsAndOpenMovesDownWithTheWindow) {
    play("insert map A\nselecticon A\nmenu Modify/Icon/Properties");
    const Window window = wndFindByType(windowTypeOf(DialogId::MapProperties));
    const auto place = [&](int item) { return windowRectInParent(childWindowById(window, item)); };
    const Rect list = place(20), open = place(17);
    const int row = uiFontGet(UiFont::Label).lineHeight();
    const Size size = windowRect(window).size();
    // Height that makes no whole row counts once the window grows again.
    for (const int grown : {2 * row + row / 2, 3 * row + 1, row - 1}) {
        // Sizes are taken from the first one, not the last round's, so the third round shrinks the
        // window again and the list must give its rows back.
        resizeWindow(window, {size.width + 40, size.height + grown});
        // The division drops the part of a row: with rows of 16, growing by 40 adds 32, by 49 adds
        // 48 and by 15 adds nothing.
        EXPECT_EQ(place(20).height(), list.height() + grown / row * row) << grown;
        EXPECT_EQ(place(20).width(), list.width() + 40);
        // The button follows the window by the full height, including the rest that the list
        // leaves unused.
        EXPECT_EQ(place(17).top, open.top + grown);
    }
    play("press Cancel");
}

TEST_F(MapProperties, TheDescriptionOpensUnderTheLeftEdgeOfTheIconsPicture) {
    const IconId pause(uint32_t(std::stoul(valueOf("insert wait Pause"))));
    play("insert wait Below\nselecticon Pause\nmenu Modify/Icon/Description");
    const Window dialog = wndFindByType(windowTypeOf(DialogId::Description));
    ASSERT_TRUE(dialog);
    const Rect picture = mapPictureRect(pause, mapIconPoint(pause).value());
    // The picture's rectangle is in the map window's coordinates and the dialog's is on the
    // screen, hence the conversion.
    EXPECT_EQ(windowRect(dialog).topLeft(),
              clientToScreen(mapWindowOfIcon(pause), {picture.left, picture.bottom}));
    play("press Cancel");
}

TEST_F(MapProperties, ALinkedIconsWindowOpensAtTheLowerRightCornerOfItsPicture) {
    const IconId pic(uint32_t(std::stoul(valueOf("insert display Pic"))));
    play(
        "menu File/New/Library\nwindow [Untitled]\ndrag 25 27 1030 120\nwindow\nselecticon Pic\n"
        "menu Modify/Icon/Library Links...");
    const Window window = wndFindByType(windowTypeOf(DialogId::LibraryInfo));
    ASSERT_TRUE(window);
    const Rect picture = mapPictureRect(pic, mapIconPoint(pic).value());
    EXPECT_EQ(windowRect(window).topLeft(), clientToScreen(mapWindowOfIcon(pic), picture.bottomRight()));
    play("press Close");
}

TEST_F(MapProperties, ConnectionsOpenAsTheCourseKeptThemAsFarAsTheWorkspaceHoldsThem) {
    play("insert wait Pause\nselecticon Pause\nmenu Modify/Icon/Connections");
    const auto opened = [] { return windowRect(wndFindByType(windowTypeOf(DialogId::Connections))); };
    // Measured before bounds are stored, as the height to compare with later.
    const Size initial = opened().size();
    play("press Done");

    ByteWriter kept;
    for (const int16_t value : {10, 20, 5000, 50}) kept.i16(value);
    ASSERT_EQ(iconPropSet(topIcon(kCourseFile), PropertyTag::ConnectionsBounds, kept.take()), Error::None);
    play("menu Modify/Icon/Connections");
    // The stored 5000 is cut to the workspace's width, while the stored 50 does not make the
    // window lower than it first opened.
    EXPECT_EQ(opened().size(), (Size{wndWorkspaceRect().width(), initial.height}));
    play("press Done");
}

TEST(PictureWell, ShowsAllFourSidesAroundAWhiteFill) {
    const PlatformSession platform;
    const Bitmap sheet({40, 30});
    // A ground that is not white, so that white in the middle can only come from the well's fill.
    for (Pixel& pixel : sheet.pixels()) pixel = pixelOf(systemColor(SystemColor::ButtonFace));
    const Rect well{5, 5, 35, 25};
    const OwnedDc dc(sheet);
    const Rect inside = drawPictureWell({.dc = dc, .rect = well});
    // Column 20 and row 15 are the middle of the well, halfway from 5 to 35 and from 5 to 25.
    EXPECT_EQ(colorOf(sheet.row(15)[20]), kWhite);
    // The middle of each side, on its inner line.
    for (const Point edge : {Point{well.left + 1, 15}, Point{well.right - 2, 15}, Point{20, well.top + 1},
                             Point{20, well.bottom - 2}}) {
        // Right and bottom lie just outside the well, so its last column is 34 and the inner line
        // is 33, as 6 is on the left. White here would mean that the fill covers the frame.
        EXPECT_NE(colorOf(sheet.row(edge.y)[edge.x]), kWhite) << edge.x << ',' << edge.y;
    }
    EXPECT_TRUE(well.contains(inside));
}

}  // namespace
}  // namespace loom
