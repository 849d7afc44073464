/*
 * Checks what the windows around a course's flowline show and how they answer the mouse and
 * keyboard: map windows with their rows, branch columns, titles and scroll bars, the previews of
 * icons, the icon palette and its drags. Scripted commands build a flowline and act on it. The
 * tests then read back layout, pixels, window places, menus or the icons' settings. Points are
 * taken from the current layout rather than written down, so a step that scrolls, resizes or
 * inserts is followed by asking for them again.
 */
#include "components/assets/asset_registry.h"
#include "core/files/fs_file.h"
#include "engine/sound/sound_playback.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/hit_test.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/preview.h"
#include "mapwin/map/scrolling.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map_test.h"
#include "mapwin/palette/icon_drag.h"
#include "mapwin/palette/icon_templates.h"
#include "media/sound/stored_sound.h"
#include "platform/controls/menu.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/media/media_capture.h"
#include "platform/windows/cursor.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/screen.h"
#include "platform/windows/scroll_bars.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "support/capable_driver.h"
#include "support/frame_writers.h"
#include "support/patience.h"
#include "support/sample_picture.h"
#include "support/sound_writer.h"
#include "toolkit/controls/drawn_scroll_bar.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

using MapWindow = MapTest;

// Works out the columns from the current row and width of the window, so a result kept from before
// a scroll or a resize is out of date.
BranchColumns columnsOf(IconId branching) {
    return mapBranchColumns(mapRowOf(branching), clientRect(mapWindowOfIcon(branching)).right);
}

TEST_F(MapWindow, ItsRowsAreLaidOutOnceForEachChangeHoweverOftenTheyAreAskedFor) {
    std::string flowline = "build\n";
    for (int i = 0; i < 60; ++i) flowline += "display Row" + std::to_string(i) + "\n";
    play(flowline + ".");
    // A new course has its scroll bars off, and the scrolling below needs them.
    mapToggleScrollBars();
    const auto rowOf = [](int i) { return mapRowOf(icon("Row" + std::to_string(i))); };
    const MapRow last = rowOf(59);

    // Counts the layouts made so far. The many lookups of rows and the scroll that follow may add
    // one at most between them.
    const uint64_t before = mapRowLayouts();
    for (int i = 0; rowOf(i).end < clientRect(window()).bottom; ++i)
        EXPECT_EQ(mapHitTest(window(), rowOf(i).at + Point{0, 5}).icon, rowOf(i).icon);
    sendMessage(Message::scroll(window(), Msg::VerticalScroll, ScrollAction::PageDown));
    const uint64_t scrolledAt = mapRowLayouts();
    EXPECT_LE(scrolledAt, before + 1);
    // Scrolling moves the rows without laying them out again.
    const int scrolled = last.at.y - rowOf(59).at.y;
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(rowOf(59).start, last.start - scrolled);
    EXPECT_EQ(rowOf(59).end, last.end - scrolled);

    // A branching icon pushes every row below it further down.
    play("hand after Row0\ninsert decision Choice");
    // Compared with where the scroll had left the row, so what remains is the room taken by the
    // new decision icon above it.
    EXPECT_GT(rowOf(59).at.y, last.at.y - scrolled);
    EXPECT_EQ(rowOf(1).start, mapRowOf(icon("Choice")).end);
    EXPECT_GT(mapRowLayouts(), scrolledAt);
}

TEST_F(MapWindow, ALongBranchScrollsItsColumnsWithItsTitles) {
    play("insert interaction Quiz\nhand in Quiz");
    for (int response = 1; response <= 8; ++response) play("insert map R" + std::to_string(response));
    // Columns are counted from zero: R4 comes first and R3, just before it, has no point in the
    // window. One click on the scroll bar below brings R3 to the front.
    EXPECT_EQ(mapBranchFirstColumn(icon("Quiz")), 3);
    EXPECT_FALSE(mapIconPoint(icon("R3")));

    play("click " + at(columnsOf(icon("Quiz")).scrollBar.bottomRight() - Point{8, 13}));
    const BranchColumn first = columnsOf(icon("Quiz")).shown.front();
    EXPECT_EQ(first.icon, icon("R3"));
    // The list of titles is framed like its scroll bar.
    const Rect list = columnsOf(icon("Quiz")).titleList;
    // Six hexadecimal digits and the closing zero fit into eight characters, in the form that the
    // pixel command gives.
    char frame[8];
    std::snprintf(frame, sizeof frame, "%06X", systemColor(SystemColor::WindowFrame).toHex());
    EXPECT_EQ(valueOf("pixel " + at({list.left, list.center().y})), frame);

    // Offsets from the top middle of the picture: 5 down is on it, 14 up is the symbol of the
    // branch and 28 down its arrow. In the row of the title, the status mark comes before the
    // text.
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

    // With Ctrl held, a click changes the setting that its zone shows: the arrow what happens
    // after the response, the mark how it is judged.
    play("keydown Ctrl\nclick " + at(zones[2].first) + "\nclick " + at(zones[3].first) + "\nkeyup Ctrl");
    EXPECT_EQ(iconGetInfo(first.icon, sel::kResponseBranching), ResponseBranching::ExitInteraction);
    EXPECT_EQ(iconGetInfo(first.icon, sel::kJudgeStatus), JudgeStatus::Correct);
}

TEST_F(MapWindow, ANarrowWindowKeepsTheTitleListWideEnoughForItsScrollBar) {
    play("insert interaction Quiz\nhand in Quiz");
    for (int response = 1; response <= 7; ++response) play("insert map R" + std::to_string(response));
    resizeWindow(window(), {230, 300});
    const BranchColumns columns = columnsOf(icon("Quiz"));
    // Makes sure that the window is too narrow for the list. At its 100 pixels the list then runs
    // past the right edge instead of shrinking.
    ASSERT_LT(clientRect(window()).right, columns.titleList.left + 100);
    EXPECT_EQ(columns.titleList.width(), 100);
    EXPECT_EQ(columns.scrollBar, Rect(columns.titleList.right - kDrawnScrollBarWidth, columns.titleList.top,
                                      columns.titleList.right, columns.titleList.bottom));
    // The titles end where the scroll bar begins, so neither is drawn over the other.
    EXPECT_EQ(columns.shown.front().titleRow.right, columns.scrollBar.left);
}

TEST_F(MapWindow, EveryIconOfAVeryLongFlowlineIsDrawn) {
    // Each icon is put in at the first place, so the one made first ends up last.
    for (int count = 0; count < 2100; ++count)
        mapCreateIconInList({kTop, ChildList::Main, 1}, IconType::Wait);
    const IconId last = iconLastChild(kTop);
    titleSet(last, "Last");
    play("selecticon Last");
    // A corner of the picture, 11 pixels left of its middle and 9 below its top. White there would
    // mean that the icon was not drawn, though the window had scrolled to it.
    const Point corner = *mapIconPoint(last) + Point{-11, 9};
    ASSERT_TRUE(clientRect(window()).contains(corner));
    EXPECT_NE(valueOf("pixel " + at(corner)), "FFFFFF");
}

TEST_F(MapWindow, ANewCourseShowsNoScrollBarsUntilTheyAreSwitchedOn) {
    for (int count = 0; count < 40; ++count) mapCreateIconInList({kTop, ChildList::Main, 1}, IconType::Wait);
    // The 40 icons are more than the window can show, so it is the switch, not a lack of rows,
    // that keeps it from scrolling.
    mapUpdateScrollBars(window());
    EXPECT_FALSE(windowScrollRange(window(), ScrollAxis::Vertical).canScroll());
    mapToggleScrollBars();
    EXPECT_TRUE(windowScrollRange(window(), ScrollAxis::Vertical).canScroll());
}

TEST_F(MapWindow, ARefusedTitleKeepsTheEditorOpen) {
    play("insert display Named\ninsert display Other");
    // An icon that an expression names must be the only one with its title, or the expression
    // would not tell which one is meant.
    iconSetInfo(icon("Named"), sel::kNamedInExpression, true);
    EXPECT_NE(play("type Named\\r").find("alert"), std::string::npos);
    EXPECT_EQ(mapTitleEditIcon(), icon("Other"));
    // The editor is still open on Other, so the new text replaces the refused one. The click on
    // the empty map then ends the editing and the title is taken.
    play("type Better\nclick 200 300");
    EXPECT_EQ(outline(), "Named, Better");
}

TEST_F(MapWindow, AConditionTakesNoTitleThatAReferenceNeedsForAnother) {
    play("build\ndisplay 1\ninteraction Ask\n  map Cond on=condition\n.");
    iconSetInfo(icon("1"), sel::kNamedInExpression, true);
    // The response has no title yet, so it is reached through its parent.
    const IconId condition = iconFirstChild(icon("Ask"));
    mapSelectAndShow(condition);
    ASSERT_EQ(mapTitleEditIcon(), condition);
    EXPECT_NE(play("type 1\\r").find("alert"), std::string::npos);
    EXPECT_EQ(mapTitleEditIcon(), condition);
    EXPECT_EQ(titleGet(condition), "");
}

TEST_F(MapWindow, ARightClickThatNamesNoIconWithAMenuShowsTheMapsMenu) {
    play("insert map Box\ninsert map Other");
    const std::string box = at(*mapIconPoint(icon("Box")) + Point{0, 8});
    // Far enough from the last icon to fall on the empty map.
    const std::string below = at(*mapIconPoint(icon("Other")) + Point{60, 60});
    // Select All is only on the menu of the map, and Copy only on that of an icon.
    const std::pair<std::string, std::string> presses[] = {
        {"keydown Ctrl\nrightclick " + box + "\nkeyup Ctrl", "Select All"},
        {"move " + box + "\nmousedown right\nmove " + below + "\nmouseup right", "Select All"},
        {"rightclick " + box, "Copy"},
    };
    for (const auto& [press, item] : presses) {
        // The popup command names the item to pick beforehand, and an error in its output means
        // that the menu shown did not have it.
        const std::string shown = play("popup " + item + "\n" + press);
        EXPECT_EQ(shown.find("error"), std::string::npos) << press << "\n" << shown;
    }
}

TEST_F(MapWindow, AFrameworksDividerLeavesRoomForBothPanes) {
    play("insert framework Book\nopenicon Book\ninsert map Inside");
    const IconId book = icon("Book");
    EXPECT_EQ(mapLevelLabel(book, ChildList::Exit), "Exit: Level 1");
    EXPECT_EQ(mapLevelLabel(icon("Inside"), ChildList::Main), "Entry: Level 2");

    play("drag " + at(mapDividerHandle(book).center()) + " 290 2");
    // The handle was dragged almost to the top of the window, but the divider stops at 20 to leave
    // the upper pane its room. The drag to 400 stops at 180 in the same way for the lower one.
    EXPECT_EQ(mapDivider(book), 20);
    play("drag " + at(mapDividerHandle(book).center()) + " 290 400");
    EXPECT_EQ(mapDivider(book), 180);

    // Nor can the window be made so low that a pane would be lost.
    const auto smallestClient = [](IconId map) {
        const Window window = mapWindowOfMap(map);
        SizeLimits limits{};
        sendMessage(Message::withPayload(window, Msg::GetMinMaxInfo, limits));
        // An empty client area gives the size of the frame alone. The limits are for the whole
        // window, so the frame is taken off to compare client sizes.
        const Size frame = windowRectForClient({}, windowStyle(window)).size();
        return Size{limits.minimumSize.width - frame.width, limits.minimumSize.height - frame.height};
    };
    // A framework's window has to be 40 pixels higher than that of a plain map, as it must keep
    // both panes.
    EXPECT_EQ(smallestClient(book), (Size{100, 60}));
    EXPECT_EQ(smallestClient(topIcon(kCourseFile)), (Size{100, 20}));
}

TEST_F(MapWindow, WindowsComeBackInTheirPlaces) {
    play("insert map Inner\nopenicon Inner");
    const Rect moved = Rect::at({300, 200}, {250, 180});
    setWindowRect(mapWindowOfMap(icon("Inner")), moved);
    const std::string path = folder.hostPath("places.c6p");
    play("save " + path + "\nopen " + path);
    EXPECT_EQ(windowRectInParent(mapWindowOfMap(icon("Inner"))), moved);

    play("menu Window/Cascade Map");
    // A cascaded window goes 20 pixels right of and 24 below the one that holds its icon.
    EXPECT_EQ(windowRectInParent(mapWindowOfMap(icon("Inner"))).topLeft(),
              windowRectInParent(window()).topLeft() + (Point{20, 24}));
}

TEST_F(MapWindow, AWindowThatWasNeverMovedComesBackWhereItWas) {
    play("insert map Inner\nopenicon Inner");
    const Rect opened = windowRectInParent(mapWindowOfMap(icon("Inner")));
    // The window of the flowline that holds it moves, and a place cascaded from that would move with it.
    setWindowRect(window(), Rect::at({200, 150}, {400, 300}));
    const std::string path = folder.hostPath("places.c6p");
    play("save " + path + "\nopen " + path);
    EXPECT_EQ(windowRectInParent(mapWindowOfMap(icon("Inner"))), opened);
}

TEST_F(MapWindow, APlaceKeptFromALargerScreenOpensWhollyInTheWorkspace) {
    play("insert map Inner\nopenicon Inner");
    const Window inner = mapWindowOfMap(icon("Inner"));
    const Rect workspace = wndWorkspaceRect();
    // Leaves a corner of 20 by 20 pixels inside the workspace, with the rest beyond its right and
    // lower edges.
    setWindowRect(inner, Rect::at({workspace.right - 20, workspace.bottom - 20}, {300, 200}));
    const std::string path = folder.hostPath("far.c6p");
    play("save " + path + "\nopen " + path + "\nopenicon Inner");
    const Rect reopened = windowRectInParent(mapWindowOfMap(icon("Inner")));
    // The part within the workspace is equal to the whole window only if nothing sticks out. The
    // size has to stay as well: the window is moved in, not cut down.
    EXPECT_EQ(wndWorkspaceRect().intersected(reopened), reopened);
    EXPECT_EQ(reopened.size(), Size(300, 200));
}

TEST_F(MapWindow, ASoundIconPreviewsByPlayingItsSoundUntilThePreviewCloses) {
    mediaCaptureAudio(true);
    play("insert sound Beep");
    // A tenth of a second, 800 samples at 8000 a second, so that the wait for its natural end
    // further down is short.
    const Result<StoredSound> sound =
        storedSoundFromFile(test::wavFile(8000, 1, std::vector<int16_t>(800, 9)));
    ASSERT_TRUE(sound);
    ASSERT_EQ(iconStoreSound(icon("Beep"), *sound), Error::None);
    EXPECT_TRUE(mapShowPreview(icon("Beep")));
    EXPECT_EQ(exSoundPlayingIcon(), icon("Beep"));
    EXPECT_TRUE(mapPreviewClose());
    EXPECT_FALSE(exSoundIsPlaying());
    // A second close finds no preview and says so.
    EXPECT_FALSE(mapPreviewClose());

    // Once the preview's sound has ended by itself, closing the preview leaves a later sound playing.
    EXPECT_TRUE(mapShowPreview(icon("Beep")));
    EXPECT_TRUE(test::waitUntil([this] {
        play("wait 100");
        return !exSoundIsPlaying();
    }));
    // Held, the later sound cannot end by itself before the check, so if it is silent then the
    // preview stopped it.
    mediaHoldCapturedAudio(true);
    exSoundPlayData(*sound);
    EXPECT_FALSE(mapPreviewClose());
    EXPECT_TRUE(exSoundIsPlaying());
    // Taken off before the capture itself, the reverse of how they were set.
    mediaHoldCapturedAudio(false);
    exSoundStop(true);
    mediaCaptureAudio(false);
}

TEST_F(MapWindow, AClickOfAnyButtonClosesThePreview) {
    play("insert display Picture");
    const RecordId content = iconNewContentRecord(icon("Picture"));
    ASSERT_EQ(rmPutRecord(content, RecordType::Unknown, samplePicture()), Error::None);
    for (const Msg button : {Msg::LeftDown, Msg::MiddleDown, Msg::RightDown}) {
        ASSERT_TRUE(mapShowPreview(icon("Picture")));
        std::vector<Window> shown = topLevelWindows();
        // Previews open in a window of their own, known here by its class. There has to be just
        // one, so that the click goes to the right place.
        std::erase_if(shown, [](Window window) { return !isWindowOfClass(window, "clx_map_proxy"); });
        ASSERT_EQ(shown.size(), 1u);
        // Posted and not sent, so the click comes through the message queue as one from the mouse
        // would. The wait that follows gives the program the chance to handle it.
        postMessage({.window = shown.front(), .id = button});
        play("wait 0");
        EXPECT_FALSE(mapPreviewIcon()) << raw(button);
        // Does nothing if the click closed the preview. If it did not, this keeps the next button
        // from meeting the old one.
        mapPreviewClose();
    }
}

TEST_F(MapWindow, AnEraseIconPreviewsWhatItErases) {
    play("insert display Picture\ninsert erase Wipe\ndragicon Picture -> on Wipe");
    // The erased icon has no content yet, so there is nothing to show.
    EXPECT_FALSE(mapShowPreview(icon("Wipe")));
    const RecordId content = iconNewContentRecord(icon("Picture"));
    ASSERT_EQ(rmPutRecord(content, RecordType::Unknown, samplePicture()), Error::None);

    // Ctrl with the right button previews an icon. For an erase icon that is the picture it
    // erases, not the icon itself.
    play("keydown Ctrl\nrightclick " + at(*mapIconPoint(icon("Wipe")) + Point{0, 8}) + "\nkeyup Ctrl");
    EXPECT_EQ(mapPreviewIcon(), icon("Picture"));
    // The double click that closes it opens nothing.
    const size_t windows = wndEntries().size();
    EXPECT_EQ(play("openicon Picture").find("alert"), std::string::npos);
    EXPECT_FALSE(mapPreviewIcon());
    EXPECT_EQ(wndEntries().size(), windows);
}

// The percentage is rounded to the nearest whole number, but the size made from it is cut off. A
// picture 300 wide in a frame of 200 gives 66.7, so 67 percent: 201 wide and 67 high, with its top
// at (200 - 67) / 2 = 66. The width is one pixel too much, and half of -1 cuts to 0, so that pixel
// hangs over on the right. A height of 999 at 10 percent comes to 99, not 100.
TEST(MapPreviewFit, APictureShrinksByTheRoundedSmallerPercentageAndStaysCentredInTheFrame) {
    const struct {
        Size picture;
        Rect frame;
        Rect destination;
        int percent;
    } cases[] = {
        {{80, 40}, {10, 10, 210, 210}, {70, 90, 150, 130}, 100},  // fits: full size, centred
        {{2000, 100}, {0, 0, 200, 200}, {0, 95, 200, 105}, 10},   // 10 percent, centred vertically
        {{300, 100}, {0, 0, 200, 200}, {0, 66, 201, 133}, 67},    // 66.7 rounds up: one pixel over
        {{100, 300}, {5, 5, 205, 205}, {71, 5, 138, 206}, 67},    // the same on its side
        {{1000, 999}, {0, 0, 100, 100}, {0, 0, 100, 99}, 10},     // both shrink by 10
    };
    for (const auto& [picture, frame, destination, percent] : cases) {
        const PreviewFit fit = mapPreviewFit(picture, frame);
        EXPECT_EQ(fit.destination, destination) << picture.width << "x" << picture.height;
        EXPECT_EQ(fit.percent, percent) << picture.width << "x" << picture.height;
    }
}

TEST_F(MapWindow, LargeFramesPreviewAtHalfTheirSize) {
    // Half of 640 by 480 is 320 by 240; the viewer's client area below is 4 pixels more each way.
    const Bytes movie = test::flicFile({.width = 640, .height = 480, .frames = 2});
    folder.write("large.flc", {reinterpret_cast<const char*>(movie.data()), movie.size()});
    play("choose " + folder.hostPath("large.flc") + "\nmenu File/Import...");
    ASSERT_TRUE(mapShowPreview(icon("large.flc")));
    std::vector<Window> shown = topLevelWindows();
    std::erase_if(shown, [](Window window) { return !isWindowOfClass(window, "MovieViewer3532"); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(clientRect(shown.front()).size(), (Size{324, 244}));
    EXPECT_TRUE(mapPreviewClose());
}

// A driver movie that cannot be placed again to play once more is closed, and its viewer stays empty.
TEST_F(MapWindow, AMovieViewerClosesAMovieThatCannotPlayOn) {
    // Has to outlive the preview, since the movie is played through it.
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    static_cast<void>(folder.write("placeonce.cmv"));
    play("choose " + folder.hostPath("placeonce.cmv") + "\nmenu File/Import...");
    const std::optional<size_t> kind = xmoKindOf("cmv");
    ASSERT_TRUE(kind);
    ASSERT_TRUE(mapShowPreview(icon("placeonce.cmv")));
    // The open movie counts as one user of its driver. When it cannot be placed for another round
    // the count falls to 0, while the preview stays until it is closed.
    EXPECT_EQ(xmoDriverUsers(*kind), 1);
    play("wait 100");
    EXPECT_EQ(xmoDriverUsers(*kind), 0) << driver.log();
    EXPECT_EQ(mapPreviewIcon(), icon("placeonce.cmv"));
    EXPECT_TRUE(mapPreviewClose());
}

TEST_F(MapWindow, OpeningAndLookingChangeNothing) {
    const std::string path = folder.hostPath("quiet.c6p");
    // The course is saved and opened again first, so that the insertion does not count as a
    // change. What is left is opening a window and a click.
    play("insert map Inner\nsave " + path + "\nopen " + path + "\nopenicon Inner\nclick 100 100");
    EXPECT_FALSE(fileIsModified(kCourseFile));
}

TEST_F(MapWindow, ThePointerOnAnIconTellsItsKind) {
    play("insert display Picture\nmenu Insert/Probes/Probe Dot\ntype \\r");
    const auto tipOver = [&](std::string_view title) {
        play("move " + at(*mapIconPoint(icon(title)) + Point{0, 5}));
        // Gives the tip time to appear while the pointer rests; the wait after it lets pending
        // messages through before the text is read.
        sleepPresenting(600);
        play("wait 0");
        return shownToolTipText();
    };
    EXPECT_EQ(tipOver("Picture"), "Display");
    // A Sprite is named by its plug-in.
    EXPECT_EQ(tipOver("Probe Dot"), "Probe Dot");
}

TEST_F(MapWindow, ADraggedSpriteShowsTheGlyphOfItsType) {
    play("insert display Picture\nmenu Insert/Probes/Probe Dot\ntype \\r");
    const AssetType* type = zorbAssetRegFindName("ProbeDot");
    ASSERT_TRUE(type && type->dragCursor);
    EXPECT_EQ(cursorImage(type->dragCursor).size(), type->glyph->size());
    iconPaletteBeginDrag(icon("Probe Dot"));
    EXPECT_EQ(mouseCursor(), type->dragCursor);
    // Ends the drag without a drop. The type's cursor belongs to the type and has to live on, as
    // the next line checks.
    iconDragCancel();
    // The type keeps its cursor for the next drag; another icon shows its own picture.
    EXPECT_TRUE(cursorImage(type->dragCursor));
    iconPaletteBeginDrag(icon("Picture"));
    const Cursor picture = mouseCursor();
    EXPECT_NE(picture, type->dragCursor);
    // An icon without a type of its own is dragged as its picture from the map, so the cursor has
    // the size of that picture.
    EXPECT_EQ(cursorImage(picture).size(), glyphBitmap(mapIconPicture(icon("Picture"))).size());
    iconDragCancel();
}

// A type's glyph shows in the middle of the Sprite picture, and no more of it than the largest glyph,
// however long the plug-in's icon is: a black one 16 pixels wide and 400 high blackens none of the map
// above or below the icon.
TEST_F(MapWindow, ATypesGlyphShowsNoFurtherThanTheLargestGlyph) {
    play("menu Insert/Probes/Probe Dot\ntype \\r");
    // The registry gives out constant types, and this test puts another glyph into the one that
    // the program itself uses.
    auto* type = const_cast<AssetType*>(zorbAssetRegFindName("ProbeDot"));
    ASSERT_TRUE(type && type->glyph);
    // Keeps a copy of the glyph and puts it back at the end, also when an assertion leaves the
    // test early.
    const ScopeExit keep([type, glyph = *type->glyph] { type->glyph = glyph; });
    const Bitmap tall({16, 400}, BitmapKind::Mono);
    tall.fill(kBlack);
    type->glyph = tall;

    const Bitmap page({200, 600});
    page.fill(kWhite);
    const Point at{100, 290};
    mapDrawIconPicture(OwnedDc(page).get(), icon("Probe Dot"), false, at);
    const Point middle = glyphBounds(mapIconPicture(icon("Probe Dot"))).moved(at).center();
    EXPECT_EQ(page.colorAt(middle), kBlack);
    // The first pixel beyond the glyph on either side. Were the largest glyph 32 high, it would
    // cover -16 to 15 around the middle, and -17 and 16 would be looked at.
    for (const int dy : {-kLargestGlyph / 2 - 1, kLargestGlyph / 2})
        EXPECT_EQ(page.colorAt(middle + Point{0, dy}), kWhite) << dy;
    EXPECT_EQ(page.colorAt({middle.x, 5}), kWhite);
    EXPECT_EQ(page.colorAt({middle.x, 595}), kWhite);
}

TEST_F(MapWindow, CuttingPartOfABranchAsks) {
    play("insert decision Pick\nhand in Pick");
    for (int path = 1; path <= 6; ++path) play("insert map P" + std::to_string(path));

    // Five of the six paths: a branch would be left with a part of its icons, so the check asks,
    // and Cancel refuses the copy.
    play("selecticon P2, P3, P4, P5, P6\nanswer Cancel");
    EXPECT_FALSE(mapCheckSelectionFor(SelectionUse::Copy));
    play("selecticon Pick");
    // Copying Pick leaves its paths unselected. Cutting it takes them away with it, so that check
    // selects them too, down to P1.
    EXPECT_TRUE(mapCheckSelectionFor(SelectionUse::Copy));
    EXPECT_FALSE(mapIsSelected(icon("P1")));
    EXPECT_TRUE(mapCheckSelectionFor(SelectionUse::Cut));
    EXPECT_TRUE(mapIsSelected(icon("P1")));
}

TEST_F(MapWindow, ThePasteHandWalksIntoBranchesAndOutOfMaps) {
    play("insert decision Pick\nhand in Pick\ninsert map Path\nhand in Path");
    // Each step starts where the one before it ended, so the order counts. Up leaves a map or
    // branch for the place before its icon, and stays put at the start of the top flowline. Down
    // stays put after the last path.
    const std::pair<HandStep, MapPlace> steps[] = {
        {HandStep::Up, {icon("Pick"), ChildList::Main, 1}},
        {HandStep::Up, {kTop, ChildList::Main, 1}},
        {HandStep::Up, {kTop, ChildList::Main, 1}},
        {HandStep::IntoBranch, {icon("Pick"), ChildList::Main, 1}},
        {HandStep::Down, {icon("Pick"), ChildList::Main, 2}},
        {HandStep::Down, {icon("Pick"), ChildList::Main, 2}},
    };
    for (const auto& [step, place] : steps) {
        mapMovePasteHand(step);
        EXPECT_EQ(mapMarkGet(MapMark::PasteHand), place);
    }
}

TEST_F(MapWindow, AFailedTemplateKeepsTheOldOne) {
    play("insert wait Old");
    iconPaletteSaveTemplate(IconType::Wait);
    play("insert wait New");
    {
        // Holds the slot for clips just for this block. It has to be free again before the drop
        // below, which reads the template from a clip.
        const ClipsFail failing;
        iconPaletteSaveTemplate(IconType::Wait);
    }
    EXPECT_NE(valueOf("lastalert"), "");
    play("drop wait end");
    // The dropped icon has the title from the first template, so the failed save did not destroy
    // it.
    EXPECT_EQ(outline(), "Old, New, Old");

    // Ctrl held at the drop passes the template by.
    const Window map = mapActiveWindow();
    iconPaletteBeginDrag(PaletteItem(IconType::Wait));
    iconPaletteDrop(clientToScreen(map, {30, clientRect(map).bottom - 1}), true);
    // Without the template the new icon has no title, hence the empty name at the end.
    EXPECT_EQ(outline(), "Old, New, Old, ");

    iconDefaultsReset();
    EXPECT_FALSE(fsExists(iconPaletteTemplatePath(IconType::Wait)));
}

TEST_F(MapWindow, AFlagOnTheFlowlineOrInHandLeavesItsPaletteButtonBlank) {
    play("insert wait Pause");
    // Lets the palette paint, then looks for a pixel in the button that differs from the plain
    // button face. A blank button has none.
    const auto startButtonShowsFlag = [&] {
        play("wait 10");
        const OwnedDc dc = windowDc(iconPaletteWindow());
        const Rect button = iconPaletteButtonRect(MapMark::StartFlag);
        const uint32_t face = systemColor(SystemColor::ButtonFace).toHex();
        for (int y = button.top; y < button.bottom; ++y) {
            for (int x = button.left; x < button.right; ++x) {
                if (getPixel(dc, {x, y}).value_or(Color()).toHex() != face) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(startButtonShowsFlag());
    play("drop start before Pause");
    EXPECT_FALSE(startButtonShowsFlag());
    // Picking up the flag takes it off the flowline at once. It is then in neither place, so the
    // button has to stay blank until the drag ends.
    iconPaletteBeginDrag(MapMark::StartFlag);
    EXPECT_FALSE(mapMarkIsSet(MapMark::StartFlag));
    EXPECT_FALSE(startButtonShowsFlag());
    // A cancelled drag sends the flag back to the palette and not to where it was on the flowline.
    iconDragCancel();
    EXPECT_TRUE(startButtonShowsFlag());
}

TEST_F(MapWindow, OnASmallScreenTheFlagsAndChipsLieInASecondPaletteWindow) {
    const auto paletteWindows = [] {
        return std::ranges::count(wndEntries(), WindowType::IconPalette, &WindowEntry::type);
    };
    EXPECT_EQ(paletteWindows(), 1);
    EXPECT_EQ(iconPaletteWindowOf(MapMark::StopFlag), iconPaletteWindow());
    EXPECT_EQ(clientRect(iconPaletteWindow()).size(), Size(29, 444));

    // At 360 pixels the screen is lower than the single palette window, whose client area is 444
    // high, so it has to be divided.
    setScreenSizeForTesting({640, 360});
    const ScopeExit normalScreen([] { setScreenSizeForTesting({}); });
    // The palette is arranged for the screen as the program starts, so the new size needs a
    // restart to take effect.
    restartApplication();
    resizeWindow(window(), {420, 250});
    ASSERT_EQ(paletteWindows(), 2);
    const Window first = iconPaletteWindow(), second = iconPaletteWindowOf(MapMark::StartFlag);
    EXPECT_NE(second, first);
    EXPECT_EQ(iconPaletteWindowOf(IconType::Video), first);
    EXPECT_EQ(iconPaletteChipWindow(), second);
    // Two columns as wide as the single one before: 2 * 29 = 58.
    EXPECT_EQ(clientRect(first).size(), Size(58, 162));
    EXPECT_EQ(clientRect(second).size(), Size(100, 82));
    EXPECT_EQ(windowRect(second).top, windowRect(first).bottom + 8);
    EXPECT_EQ(clientToScreen(second, {}).x, clientToScreen(first, {}).x);
    // Both lie on the screen, beside the map.
    EXPECT_LE(windowRect(second).bottom, 360);
    EXPECT_GT(windowRect(window()).left, windowRect(second).right);

    play("insert wait Pause\ndrop start before Pause\ndrop stop after Pause");
    EXPECT_TRUE(mapMarkIsSet(MapMark::StartFlag));
    EXPECT_TRUE(mapMarkIsSet(MapMark::StopFlag));
    iconPaletteBeginDrag(MapMark::StartFlag);
    // The drag is followed by the window that the flag lies in, so the mouse has to be captured by
    // the second one.
    EXPECT_EQ(captureWindow(), second);
    iconDragCancel();
    play("selecticon Pause\ncoloricon 5\ndrop calc after Pause");
    EXPECT_EQ(iconGetInfo(icon("Pause"), sel::kIconColor), IconColor(5));
    EXPECT_EQ(outline(), "Pause, Untitled");
}

TEST_F(MapWindow, UndoGivesEachIconItsOwnColorBack) {
    // A has color 3 and B is still white when both get 5 in one step. The undo has to give back
    // two different colors, so one remembered value would not do.
    play("insert wait A\ncoloricon 3\ninsert wait B\nselecticon A, B\ncoloricon 5\nmenu Edit/Undo");
    EXPECT_EQ(iconGetInfo(icon("A"), sel::kIconColor), IconColor(3));
    EXPECT_EQ(iconGetInfo(icon("B"), sel::kIconColor), IconColor::White);
    // The second Undo does the coloring again.
    play("menu Edit/Undo");
    EXPECT_EQ(iconGetInfo(icon("A"), sel::kIconColor), IconColor(5));
}

TEST_F(MapWindow, CtrlClickOnTheCaptionListsTheMapsThatLeadThere) {
    play(
        "build\n  map Outer\n    knowledge Object\n      map Inner\n  framework Book\n    entry map Start\n"
        "    map Page\n      map Deep\n.");
    const auto listed = [&](std::string_view map) {
        std::vector<std::string> titles;
        // Collects the entries and picks none, so the menu closes without opening a map.
        setPopupMenuResponder([&](Menu menu, Window) -> std::optional<int> {
            for (const MenuEntry& entry : menuEntries(menu)) titles.push_back(entry.text);
            return std::nullopt;
        });
        EXPECT_TRUE(mapOpenWindowChain(icon(map)));
        // A height of -10 lies above the client area, which puts the click on the caption.
        play("window " + std::string(map) + "\nkeydown Ctrl\nclick 100 -10\nkeyup Ctrl");
        // The responder writes to a local list by reference, so it must be gone before the list is
        // returned.
        setPopupMenuResponder({});
        return titles;
    };
    // The knowledge object between Inner and Outer is passed over, as it has no map window to go
    // to.
    EXPECT_EQ(listed("Inner"), (std::vector<std::string>{"Inner", "Outer", "[Untitled]"}));
    // A Framework is reached from its panes, not from its pages.
    EXPECT_EQ(listed("Start"), (std::vector<std::string>{"Start", "Book", "[Untitled]"}));
    // Page hangs below Book as one of its pages, so the list goes from there straight to the top.
    EXPECT_EQ(listed("Deep"), (std::vector<std::string>{"Deep", "Page", "[Untitled]"}));
}

TEST_F(MapWindow, ParentMapsOpenBehindTheActiveOne) {
    // Closing the parents leaves Inner as the active map. Opening them again must not take that
    // from it.
    play("insert map Outer\nhand in Outer\ninsert map Inner\nhand in Inner\nmenu Window/Close Parent Maps");
    EXPECT_FALSE(mapWindowOfMap(icon("Outer")));
    play("menu Window/Open Parent Maps");
    EXPECT_TRUE(mapWindowOfMap(icon("Outer")));
    EXPECT_EQ(mapActiveWindow(), mapWindowOfMap(icon("Inner")));
}

TEST_F(MapWindow, BackspaceClearsTheSelectedIconUntilItsTitleIsTyped) {
    play("insert wait A\ninsert wait B\nclickicon A");
    ASSERT_EQ(mapTitleEditIcon(), icon("A"));
    // The click has opened the title editor, but nothing is typed yet, so Backspace still deletes
    // the icon.
    play("key Backspace");
    EXPECT_FALSE(icon("A"));
    // Once x is typed the key belongs to the editor: it takes the x away, and the icon stays with
    // an empty editor.
    play("menu Edit/Undo\nclickicon A\ntype x\nkey Backspace");
    EXPECT_TRUE(icon("A"));
    EXPECT_EQ(windowText(mapTitleEditControl()), "");
}

}  // namespace
}  // namespace loom
