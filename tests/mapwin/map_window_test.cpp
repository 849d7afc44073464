#include "core/files/fs_file.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/hit_test.h"
#include "mapwin/map/host.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map_test.h"
#include "mapwin/palette/icon_templates.h"

namespace loom {
namespace {

using MapWindow = MapTest;

BranchColumns columnsOf(IconId branching) {
    return mapBranchColumns(mapRowOf(branching), clientRect(mapWindowOfIcon(branching)).right);
}

TEST_F(MapWindow, ALongBranchScrollsItsColumnsWithItsTitles) {
    play("insert interaction Quiz\nhand in Quiz");
    for (int response = 1; response <= 8; ++response) play("insert map R" + std::to_string(response));
    EXPECT_EQ(mapBranchFirstColumn(icon("Quiz")), 3);
    EXPECT_FALSE(mapIconPoint(icon("R3")));

    play("click " + at(columnsOf(icon("Quiz")).scrollBar.topLeft() + Point{8, 6}));
    const BranchColumn first = columnsOf(icon("Quiz")).shown.front();
    EXPECT_EQ(first.icon, icon("R3"));

    const std::pair<Point, MapHitKind> zones[] = {
        {first.at + Point{0, 5}, MapHitKind::Picture},
        {first.at - Point{0, 14}, MapHitKind::BranchSymbol},
        {first.at + Point{0, 28}, MapHitKind::BranchArrow},
        {first.titleRow.topLeft() + Point{10, 5}, MapHitKind::StatusMark},
        {first.titleRow.topLeft() + Point{25, 5}, MapHitKind::Title},
    };
    for (const auto& [point, kind] : zones) {
        EXPECT_EQ(mapHitTest(window(), point).kind, kind);
        EXPECT_EQ(mapHitTest(window(), point).icon, first.icon);
    }

    play("keydown Ctrl\nclick " + at(zones[2].first) + "\nclick " + at(zones[3].first) + "\nkeyup Ctrl");
    EXPECT_EQ(iconGetInfo(first.icon, sel::kResponseBranching), ResponseBranching::ExitInteraction);
    EXPECT_EQ(iconGetInfo(first.icon, sel::kJudgeStatus), JudgeStatus::Correct);
}

TEST_F(MapWindow, EveryIconOfAVeryLongFlowlineIsDrawn) {
    for (int count = 0; count < 2100; ++count)
        mapCreateIconInList({kTop, ChildList::Main, 1}, IconType::Wait);
    const IconId last = iconLastChild(kTop);
    titleSet(last, "Last");
    play("selecticon Last");
    const Point corner = *mapIconPoint(last) + Point{-6, 9};
    ASSERT_TRUE(clientRect(window()).contains(corner));
    EXPECT_NE(valueOf("pixel " + at(corner)), "FFFFFF");
}

TEST_F(MapWindow, ARefusedTitleKeepsTheEditorOpen) {
    play("insert display Named\ninsert display Other");
    iconSetInfo(icon("Named"), sel::kNamedInExpression, true);
    EXPECT_NE(play("type Named\\r").find("alert"), std::string::npos);
    EXPECT_EQ(mapTitleEditIcon(), icon("Other"));
    play("type Better\nclick 200 300");
    EXPECT_EQ(outline(), "Named, Better");
}

TEST_F(MapWindow, AFrameworksDividerLeavesRoomForBothPanes) {
    play("insert framework Book\nopenicon Book\ninsert map Inside");
    const IconId book = icon("Book");
    EXPECT_EQ(mapLevelLabel(book, ChildList::Exit), "Exit: Level 1");
    EXPECT_EQ(mapLevelLabel(icon("Inside"), ChildList::Main), "Entry: Level 2");

    play("drag " + at(mapDividerHandle(book).center()) + " 290 2");
    EXPECT_EQ(mapDivider(book), 20);
    play("drag " + at(mapDividerHandle(book).center()) + " 290 400");
    EXPECT_EQ(mapDivider(book), 180);
}

TEST_F(MapWindow, WindowsComeBackInTheirPlaces) {
    play("insert map Inner\nopenicon Inner");
    const Rect moved = Rect::at({300, 200}, {250, 180});
    setWindowRect(mapWindowOfMap(icon("Inner")), moved);
    const std::string path = folder.hostPath("places.c6p");
    play("save " + path + "\nopen " + path);
    EXPECT_EQ(windowRectInParent(mapWindowOfMap(icon("Inner"))), moved);

    play("menu Window/Cascade Map");
    EXPECT_EQ(windowRectInParent(mapWindowOfMap(icon("Inner"))).topLeft(),
              windowRectInParent(window()).topLeft() + (Point{20, 24}));
}

TEST_F(MapWindow, AFailedTemplateKeepsTheOldOne) {
    const FileRef path = iconPaletteTemplatePath(IconType::Wait);
    const Bytes old = {1, 2, 3};
    mapHooks().writeSelectionAsModel = [&](const FileRef& file) { return fsWriteFile(file, old); };
    iconPaletteSaveTemplate(IconType::Wait);
    mapHooks().writeSelectionAsModel = [](const FileRef& file) {
        (void)fsWriteFile(file, Bytes{9});
        return Error::DiskFull;
    };
    iconPaletteSaveTemplate(IconType::Wait);
    EXPECT_EQ(fsReadFile(path).valueOr({}), old);

    iconDefaultsReset();
    EXPECT_FALSE(fsExists(path));
}

}  // namespace
}  // namespace loom
