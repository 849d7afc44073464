/*
 * Drives the toolkit's own controls with injected mouse and key input and checks what they report,
 * select and paint. The fixture starts the widgets for each test and ends them after it. The usual
 * course is to create a control under the main window, inject input, then ask the control for its
 * state, take the commands it sent or read pixels from its window. A held press on the scroll bar
 * goes differently: the tracking call waits for the release, which therefore comes from an idle
 * handler.
 */
#include "toolkit/controls/widgets.h"

#include "platform/base/scope.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/paint.h"
#include "support/dialog_play.h"
#include "support/window_fixture.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/controls/drawn_scroll_bar.h"
#include "toolkit/controls/list_window.h"
#include "toolkit/controls/picture_area.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/host.h"

namespace loom {
namespace {

class Widgets : public WindowFixture {
protected:
    Widgets() { widgetsInit(); }
    ~Widgets() override { widgetsTerm(); }

    // Equal points make a click. A point may also lie outside the window, as when the button is
    // let go beyond a control's edge.
    void dragIn(Window window, Point from, Point to) {
        drag(clientToScreen(window, from), clientToScreen(window, to));
    }
};

/// The ids of the second line and the bar in the layout of the progress dialog.
constexpr int kSecondLineItem = 102;
constexpr int kProgressBarItem = 103;

TEST_F(Widgets, ProgressDisablesItsOwnerAndReportsCancelOnce) {
    const uint64_t start = clock.ticks();
    Window told;
    const ScopedValue hook(dialogHooks().dialogOpened,
                           std::function<void(Window)>([&](Window opened) { told = opened; }));
    ASSERT_TRUE(thermOpen("Working", 0, 100));
    EXPECT_EQ(told, thermWindow());
    EXPECT_FALSE(thermOpen("Again", 0, 1));
    EXPECT_FALSE(isWindowEnabled(main));

    const Window bar = dlgItem(thermWindow(), kProgressBarItem);
    thermSetPos(50);
    // A new range keeps the share already done: 50 of 0 to 100 becomes 5 of 0 to 10.
    thermSetRange(0, 10);
    EXPECT_EQ(progressBarPosition(bar), 5);
    updateWindow(bar);
    const Rect inner = clientRect(bar).inflated(-3);
    const OwnedDc dc = windowDc(bar);
    EXPECT_EQ(getPixel(dc.get(), inner.topLeft()), Color::rgb(0, 0, 255));
    EXPECT_EQ(getPixel(dc.get(), {inner.center().x - 2, inner.top}), Color::rgb(0, 0, 255));
    EXPECT_EQ(getPixel(dc.get(), {inner.center().x + 2, inner.top}), systemColor(SystemColor::Window));
    thermSetText(std::string(200, 'x'));
    EXPECT_EQ(dlgGetItemText(thermWindow(), kSecondLineItem), std::string(128, 'x'));
    thermSetText("Half of it");
    EXPECT_FALSE(thermPump());
    leaveShot("progress");
    // 5 and 12 make 17, which is held to the end of the range, 10.
    thermAdvance(12);
    EXPECT_EQ(progressBarPosition(bar), 10);

    injectClickOn(dlgItem(thermWindow(), kCancelItem));
    // Reading the request clears it, so the first pump after the click answers true and the next
    // one false.
    EXPECT_TRUE(thermPump());
    EXPECT_FALSE(thermPump());
    thermEnableCancel(false);
    injectKeys({"Esc"});
    EXPECT_FALSE(thermPump());
    thermEnableCancel(true);
    sendMessage(Message::system(thermWindow(), SystemCommand::Close));
    EXPECT_TRUE(thermPump()) << "the close box asks to cancel";
    ASSERT_TRUE(thermWindow()) << "and leaves closing to the operation";

    thermClose();
    EXPECT_GE(clock.ticks() - start, 300u);
    EXPECT_TRUE(isWindowEnabled(main));
}

TEST_F(Widgets, ADragStaysInsideItsGridAndTheLastAreaWins) {
    const Window area = pictureAreaCreate(main, 3, {0, 0, 100, 100}, PictureAreaStyle::Track);
    // The grid is 30 by 20 with cells of 10, so it has three columns and two rows, numbered from
    // 1. The drag starts in cell 2 and ends beyond the lower right corner, where it is held to
    // cell 6, the last.
    pictureAreaAddGrid(area, 7, {.rect = {10, 10, 40, 30}, .cell = {10, 10}});
    // This lies over part of the grid's first cell. The click at (12, 12) is inside both, and the
    // area added later gets it: the selection is then its id, not a cell number.
    pictureAreaAddRect(area, 8, {10, 10, 15, 15});

    dragIn(area, {25, 15}, {90, 90});
    const Message last = take(Msg::Command).back();
    EXPECT_EQ(last.commandId(), 7);
    EXPECT_EQ(last.notification(), raw(PictureAreaNote::Final));
    EXPECT_EQ(pictureAreaSelection(area), 6);

    dragIn(area, {12, 12}, {12, 12});
    EXPECT_EQ(pictureAreaSelection(area), 8);
    settle();
    dragIn(area, {70, 70}, {70, 70});
    EXPECT_TRUE(take(Msg::Command).empty());
}

TEST_F(Widgets, OverlappingGridsFrameTheirCellsFromTheLastAddedToTheFirst) {
    const Window area = pictureAreaCreate(main, 3, {0, 0, 100, 100});
    pictureAreaAddGrid(area, 1,
                       {.rect = {10, 10, 40, 30}, .cell = {10, 10}, .frameColor = Color::hex(0xFF0000)});
    pictureAreaAddGrid(area, 2,
                       {.rect = {10, 10, 40, 30}, .cell = {10, 10}, .frameColor = Color::hex(0x0000FF)});
    // Cell 1 of both grids starts at (10, 10). Grid 2 is framed first and grid 1 over it, so the
    // red of the grid that was added first remains.
    pictureAreaSelect(area, 2, 1);
    pictureAreaSelect(area, 1, 1);
    updateWindow(area);
    const OwnedDc dc = windowDc(area);
    EXPECT_EQ(getPixel(dc.get(), {10, 10}), Color::hex(0xFF0000));
}

TEST_F(Widgets, ScrollBarStepsPagesRepeatsAndDrags) {
    DrawnScrollBar bar(main, {0, 0, 16, 137});
    bar.setRange({.count = 101, .unit = 10, .page = 5, .minStep = 1, .maxStep = 21});
    EXPECT_FALSE(bar.track({20, 20}));
    EXPECT_TRUE(bar.track(bar.downArrowRect().center()));
    EXPECT_EQ(bar.position(), 1);
    bar.track({8, 100});
    EXPECT_EQ(bar.position(), 6);

    // A press is tracked until the button is up, so the release must come from inside that wait.
    // The idle handler answers false until the time has passed, then moves the pointer, lets go
    // and answers true.
    const auto hold = [&](Point press, int milliseconds, Point release) {
        injectMouseMove(clientToScreen(main, press));
        injectMouseButton(MouseKey::Left, true);
        settle();
        const uint64_t end = clock.ticks() + uint64_t(milliseconds);
        setIdleHandler([&](IdleKind) {
            if (clock.ticks() < end) return false;
            injectMouseMove(clientToScreen(main, release));
            injectMouseButton(MouseKey::Left, false);
            return true;
        });
        bar.track(press);
        // The handler refers to end and release, which are gone once this call returns, so it must
        // be taken away first.
        setIdleHandler({});
    };
    const Point arrow = bar.downArrowRect().center();
    // 150 milliseconds are too short for the repeat to begin, so the press counts once, from 6 to
    // 7.
    hold(arrow, 150, arrow);
    EXPECT_EQ(bar.position(), 7);
    hold(arrow, 400, arrow);
    EXPECT_GT(bar.position(), 12);

    bar.setPosition(0, false);
    // The thumb travels one pixel for each position here, so 50 pixels down from 0 give 50.
    hold(bar.thumbRect().center(), 50, bar.thumbRect().center() + Point{0, 50});
    EXPECT_EQ(bar.position(), 50);
}

TEST_F(Widgets, CompactArrowsScrollFasterAwayFromTheMiddleAndSettleOnAStep) {
    DrawnScrollBar bar(main, {0, 0, 16, 137}, ScrollBarLook::Compact);
    bar.setRange({.count = 101, .unit = 10, .page = 5, .minStep = 1, .maxStep = 21});
    const int middle = bar.upArrowRect().united(bar.downArrowRect()).center().y;
    ASSERT_EQ(middle, 126);
    // A quick click from position 3 (30 pixels) moves once by the step for its distance from the middle,
    // then on to the next whole step in the same direction. Ten pixels below the middle lies the frame.
    const std::pair<int, int> clicks[] = {{0, 3}, {9, 6}, {1, 4}, {-1, 2}, {-9, 0}, {10, 3}};
    // Nine pixels away the step is the full 21: 30 + 21 = 51 goes on to 60, position 6, and 30 -
    // 21 = 9 goes back to 0. One pixel away the step is small and gives 4 or 2. On the middle
    // itself nothing moves.
    for (const auto& [fromMiddle, position] : clicks) {
        bar.setPosition(3, false);
        EXPECT_TRUE(bar.track({8, middle + fromMiddle}));
        EXPECT_EQ(bar.position(), position) << fromMiddle;
    }
    bar.setPosition(0, false);
    EXPECT_TRUE(bar.track({8, 0}));
    EXPECT_EQ(bar.pixelPosition(), 0) << "the frame above the track";
}

// Only the left 50 pixels of a row select it; a drag that starts further right becomes a marquee.
// drawn is never emptied, so it counts all painting since the start.
struct NumberRows : ListWindowOwner {
    std::vector<int> drawn;
    std::pair<int, int> marquee;

    void drawRow(Dc, int index, const ListWindowRow&, const Rect&) override { drawn.push_back(index); }
    bool rowPrecedes(const ListWindowRow& a, const ListWindowRow& b) override { return a.value < b.value; }
    bool maySelectRow(const ListWindowMouse& at) override { return at.inRow.x < 50; }
    void onListMarquee(int first, int last, const Rect&, const MouseEventRecord&) override {
        marquee = {first, last};
    }
};

TEST_F(Widgets, ListWindowSortsFewRowsScrollsAndSelects) {
    NumberRows owner;
    const Window list = wlistCreate(main, 9, {0, 0, 120, 60}, 20, owner);
    for (const uint32_t value : {50, 10, 40, 20}) wlistAdd(list, {value});
    // Sorted, the rows are 10, 20, 40 and 50, numbered from 1, so 50 is row 4. Then 30 goes in
    // before 40 as row 3.
    wlistSort(list);
    EXPECT_EQ(wlistFind(list, 50), 4);
    EXPECT_EQ(wlistInsert(list, {30}), 3);
    settle();
    EXPECT_EQ(owner.drawn, (std::vector{1, 2, 3}));

    // The top is held so that the window stays full: with 5 rows and 3 in view that is row 3. From
    // then on y = 25 is row 4 and y = 5 is row 3.
    wlistSetTop(list, 99);
    EXPECT_EQ(wlistTopIndex(list), 3);
    dragIn(list, {10, 25}, {10, 25});
    EXPECT_EQ(wlistSingleSelection(list), 4);
    injectKey(VirtualKey::Shift, true);
    dragIn(list, {10, 5}, {10, 5});
    injectKey(VirtualKey::Shift, false);
    EXPECT_EQ(wlistSelectedValues(list), (std::vector<uint32_t>{30, 40}));
    // maySelectRow refuses x = 80, so this drag draws a marquee. It begins in row 4 and ends below
    // the list, which counts as row 5, the last.
    dragIn(list, {80, 25}, {60, 200});
    EXPECT_EQ(owner.marquee, std::pair(4, 5));

    wlistDelete(list, 1);
    wlistDelete(list, 1);
    EXPECT_EQ(wlistTopIndex(list), 1);
    // owner is a local of this test, so the list that calls it is destroyed while it still exists.
    destroyWindow(list);
}

TEST_F(Widgets, BitmapButtonsPushAndExcludeEachOther) {
    const auto radio = [&](int id, bool startsGroup) {
        return bmpbutCreate(
            main, {id, Rect::at({id * 30, 0}, {30, 20}), "R", "", BitmapButtonStyle::Radio, startsGroup});
    };
    const Window push = bmpbutCreate(main, {.id = 9, .rect = {0, 0, 30, 20}, .label = "P"});
    const Window radios[] = {radio(1, true), radio(2, false), radio(3, true)};
    dragIn(push, {5, 5}, {5, 100});
    EXPECT_TRUE(take(Msg::Command).empty());
    dragIn(push, {5, 5}, {6, 6});
    EXPECT_EQ(take(Msg::Command).size(), 1u);
    EXPECT_FALSE(bmpbutIsChecked(push));

    // Buttons 1 and 2 form one group and 3 another. Clicked in the order 3, 1, 2, the last click
    // clears 1 and leaves 3 as it was.
    for (const int index : {2, 0, 1}) dragIn(radios[index], {5, 5}, {5, 5});
    EXPECT_FALSE(bmpbutIsChecked(radios[0]));
    EXPECT_TRUE(bmpbutIsChecked(radios[1]) && bmpbutIsChecked(radios[2]));
}

TEST_F(Widgets, ABitmapButtonShowsItsTipWhileThePointerRestsOnIt) {
    const Window tipped = bmpbutCreate(main, {.id = 1, .rect = {0, 0, 30, 20}, .tip = "Step Forward"});
    const Window plain = bmpbutCreate(main, {.id = 2, .rect = {40, 0, 70, 20}});
    // The first dispatch lets the button hear of the pointer before the rest begins; the second
    // lets the tip appear after it.
    const auto tipAfterResting = [&](Window button) {
        injectMouseMove(windowRect(button).center());
        dispatchPendingMessages();
        sleepPresenting(600);
        dispatchPendingMessages();
        return shownToolTipText();
    };
    EXPECT_EQ(tipAfterResting(tipped), "Step Forward");
    EXPECT_EQ(tipAfterResting(plain), "");
}

TEST_F(Widgets, BitmapButtonsDrawTheirFrameEdgesAndGreying) {
    const Color face = systemColor(SystemColor::ButtonFace);
    const Color shadow = systemColor(SystemColor::ButtonShadow);
    const Window thick = bmpbutCreate(main, {.id = 1, .rect = {0, 0, 30, 20}});
    const Window thin =
        bmpbutCreate(main, {.id = 2, .rect = {40, 0, 70, 20}, .style = BitmapButtonStyle::Thin});
    const Window pressed = bmpbutCreate(main, {.id = 3, .rect = {80, 0, 110, 20}});
    const Window greyed = bmpbutCreate(main, {.id = 4, .rect = {120, 0, 150, 20}});
    bmpbutSetChecked(pressed, true);
    static_cast<void>(enableWindow(greyed, false));
    struct Case {
        Window button;
        Point point;
        Color color;
    };
    // Buttons are 30 by 20, so (29, 19) is the last pixel. From the outside in, a thick button has
    // a black frame, two rings of edge and then its face, while a thin one shows its face at (2,
    // 2) already. Pressed, the edge is one ring, shadow above and white below. Greying whitens
    // every other pixel in a chequer, so it takes four neighbouring points to check.
    const Case cases[] = {
        {thick, {0, 0}, kBlack},     {thick, {29, 19}, kBlack}, {thick, {1, 1}, kWhite},
        {thick, {2, 2}, kWhite},     {thick, {3, 3}, face},     {thick, {28, 18}, shadow},
        {thick, {27, 17}, shadow},   {thick, {26, 16}, face},   {thin, {2, 2}, face},
        {thin, {27, 17}, face},      {pressed, {1, 1}, shadow}, {pressed, {2, 2}, face},
        {pressed, {28, 18}, kWhite}, {pressed, {27, 17}, face}, {greyed, {4, 4}, kWhite},
        {greyed, {5, 4}, face},      {greyed, {4, 5}, face},    {greyed, {5, 5}, kWhite},
    };
    for (const Case& expected : cases) {
        updateWindow(expected.button);
        const OwnedDc dc = windowDc(expected.button);
        EXPECT_EQ(getPixel(dc.get(), expected.point), expected.color)
            << windowId(expected.button) << " at " << expected.point.x << "," << expected.point.y;
    }
}

TEST_F(Widgets, AFlatBitmapButtonStandsOnItsParentsBackgroundOrTheWindowColour) {
    const auto corner = [&](std::string name, std::optional<SystemColor> background) {
        // The two calls differ only in the background of the parent's class; without one the
        // button falls back to the window colour.
        registerWindowClass({.name = name, .proc = defaultWindowProc, .background = background});
        const Window parent =
            createWindow({name, "", WindowStyle::Child | WindowStyle::Visible, {0, 0, 100, 100}, main});
        return clientPixels(
                   bmpbutCreate(parent, {.rect = {10, 10, 40, 30}, .style = BitmapButtonStyle::Flat}))
            .front();
    };
    EXPECT_EQ(corner("faced", SystemColor::ButtonFace), systemColor(SystemColor::ButtonFace));
    EXPECT_EQ(corner("unpainted", std::nullopt), systemColor(SystemColor::Window));
}

TEST_F(Widgets, ABitmapButtonShowsNoMoreThan64CharactersOfItsLabel) {
    // 64 characters in all. Leaving out the X must change the picture, which shows that an X is
    // noticed in the comparison; only then does it mean something that a 65th character, again an
    // X, changes nothing.
    const std::string label = "X" + std::string(63, '.');
    const auto drawn = [&](int id, const std::string& text) {
        return clientPixels(
            bmpbutCreate(main, {.id = id, .rect = Rect::at({0, id * 30}, {400, 20}), .label = text}));
    };
    const auto whole = drawn(1, label);
    EXPECT_NE(whole, drawn(2, label.substr(1)));
    EXPECT_EQ(whole, drawn(3, label + "X"));
}

}  // namespace
}  // namespace loom
