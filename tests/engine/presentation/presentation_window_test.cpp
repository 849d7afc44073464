/*
 * Drives the presentation window as an author or learner would, through menus, clicks and property
 * changes, and judges it by its pixels, its measurements and the hooks it calls. Most settings are
 * written to the top icon of the test course and take effect when the window is next opened, which
 * is why many tests close and reopen it. Hooks and responders stand in for the rest of the
 * program, such as the editor that may refuse to let the window close or the person choosing from
 * a popup menu.
 */
#include "core/settings/intl.h"
#include "engine/menubar/menu_bar.h"
#include "engine/presentation/host.h"
#include "engine/presentation/window_messages.h"
#include "engine/run/run.h"
#include "platform/controls/menu.h"
#include "platform/system/regional.h"
#include "platform/windows/automation.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "storage/document/host.h"
#include "storage/icons/file_selectors.h"
#include "support/presentation_test.h"
#include "support/sample_picture.h"
#include "support/test_text.h"
#include "text/display/text_display_object.h"
#include "text/fields/embedded_fields.h"
#include "text/fields/field_code.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using PresentationWindow = PresentationTest;
constexpr IconId kTop = TestCourse::kTop;

/// Greyed entries in brackets.
std::vector<std::string> entryLabels(std::span<const MenuEntry> entries) {
    std::vector<std::string> labels;
    for (const MenuEntry& entry : entries) {
        // Brackets make the enabled state part of the label, so comparing two lists of labels
        // compares that state too.
        labels.push_back(entry.isSeparator() ? "-" : entry.enabled ? entry.text : '(' + entry.text + ')');
    }
    return labels;
}

TEST_F(PresentationWindow, APieceWithShapesAndTextRuns) {
    const IconId shapes = addDisplay("Shapes", {});
    ASSERT_EQ(rmPutRecord(iconContentRecord(shapes), RecordType::Unknown, samplePicture(kCourseFile)),
              Error::None);
    setTransition(shapes, Transition::IrisOut);
    const IconId words =
        addDisplay("Words", {colorBox({200, 100, 560, 220}, Color::hex(0xFFE080)),
                             std::make_shared<TextDisplayObject>(
                                 sampleText("The piece runs.\rIt has two lines.", {220, 120, 540, 140}))});
    setTransition(words, Transition::ZoomFromPoint);

    play("menu Control/Restart\nwait 2000");
    // With this variable set, the picture on screen is also saved to the path it names; the checks
    // are the same either way.
    if (const char* path = std::getenv("COURSELOOM_PIECE_SHOT")) play(std::string("shot ") + path);
    EXPECT_EQ(colorAt({65, 170}), kSampleRed);
    // Near the corner of the box, clear of the text that begins at 220,120.
    EXPECT_EQ(colorAt({205, 105}), Color::hex(0xFFE080));
    // The rectangle is given in places of the piece, so the scroll origin is taken off to find it
    // in the picture of the window. The box behind the text has a red of 255, hence a pixel with
    // red below 100 must belong to a letter.
    const Bitmap text = shown().copyOf(Rect{220, 120, 320, 135}.moved(-screenGetScrollOrigin()));
    EXPECT_TRUE(std::ranges::any_of(text.pixels(), [](Pixel pixel) { return colorOf(pixel).red() < 100; }));

    const Bitmap before = shown();
    // The first choice closes the window and the second opens a new one.
    play("menu Window/Presentation\nmenu Window/Presentation");
    EXPECT_TRUE(samePixels(shown(), before)) << "a new window shows what the old one did";
}

TEST_F(PresentationWindow, ATextFollowsBothItsExpressions) {
    play("var a b");
    const IconId icon = addDisplay("Sum", {});
    iconSetInfo(icon, sel::kUpdateVariables, true);
    OwnedText text = sampleText("{a} and {b}");
    // The fields must be found before their code can be stored with the icon, and both steps come
    // before the text is moved into the picture.
    ASSERT_EQ(embedFindFields(*text, icon), ExprError::None);
    PropertyTag tag = PropertyTag::FirstObjectExpression;
    ASSERT_EQ(embedStoreCodeWithIcon(*text, icon, tag), Error::None);
    setPicture(icon, {std::make_shared<TextDisplayObject>(std::move(text), icon)});
    play("menu Control/Restart\nwait 100");

    for (const char* change : {"a := 12", "b := 345"}) {
        // Taken anew for each change, so the second round shows that b alone redraws the text,
        // whatever a did before.
        const Bitmap before = shown();
        play(std::string("calc\n") + change + "\n.\nwait 100");
        EXPECT_FALSE(samePixels(shown(), before)) << change;
    }
}

TEST_F(PresentationWindow, AnEmbeddedListIsWrittenWithTheRegionalSeparators) {
    // Puts the plain formats back even when an expectation fails, so that later tests do not
    // inherit these separators.
    const ScopeExit plain([] {
        setRegionalFormats({});
        intlInit();
    });
    play(
        "var list\nbuild\n  calc Fill: list := [1.5, \"a\", [2]]\n  display Shown box=0,0,300,40 "
        "text={list}\n.");
    // A calculation keeps the comma between elements.
    for (const auto& [decimal, separator, shown, calculated] :
         {std::tuple{".", ",", "[1.5, \"a\", [2]]", "[1.5, \"a\", [2]]"},
          {",", ";", "[1,5; \"a\"; [2]]", "[1,5, \"a\", [2]]"}}) {
        setRegionalFormats({.decimal = decimal, .list = separator});
        intlInit();
        // Runs the piece again so that Shown is written under the new formats. With a decimal
        // comma, 1.5 reads 1,5 both in the text and in the calculation, but only the text takes
        // the semicolon between elements.
        play("restart\nwait 100");
        EXPECT_EQ(valueOf("eval DisplayText@\"Shown\""), shown);
        EXPECT_EQ(valueOf("eval String(list)"), calculated);
    }
}

TEST_F(PresentationWindow, KeepsItsPlaceAndSizeWhateverItsOptions) {
    for (int options = 0; options < 16; ++options) {
        SCOPED_TRACE(options);
        // The count serves as four switches: 1 title bar, 2 menu bar, 4 overlay menu, 8 variable
        // size. Round 13, for example, is 8 + 4 + 1: a variable window with a title bar and an
        // overlay menu setting but no menu bar.
        const bool variable = options & 8;
        iconSetInfo(kTop, sel::kTitleBar, options & 1);
        iconSetInfo(kTop, sel::kMenuBar, options & 2);
        iconSetInfo(kTop, sel::kOverlayMenu, options & 4);
        iconSetInfo(kTop, sel::kPresentationSize,
                    variable ? PresentationSize::Variable : PresentationSize::Fixed512x342);
        // Centring is off so that the place given by moveWindow can decide where the window opens
        // again.
        iconSetInfo(kTop, sel::kCenterOnScreen, false);
        ASSERT_TRUE(simShow());
        EXPECT_EQ(windowStyle(simGetWindow()).has(WindowStyle::SizingFrame), variable);
        EXPECT_EQ(simContentSize().width, 512);
        moveWindow(simGetWindow(), {90, 120});
        const Rect place = windowRect(simGetWindow());

        ASSERT_TRUE(simCloseAll());
        ASSERT_TRUE(simShow());
        EXPECT_EQ(windowRect(simGetWindow()).topLeft(), place.topLeft());
        EXPECT_EQ(windowRect(simGetWindow()).height(), place.height());
        // Closed so that the next round opens a window with its own options.
        simClose();
    }
}

TEST_F(PresentationWindow, FollowsTheFileProperties) {
    iconSetInfo(kTop, sel::kPresentationSize, PresentationSize::Variable);
    play("menu Window/Presentation");
    FilePropertyHost& host = *documentHosts().properties;
    ASSERT_TRUE(host.resizePresentation({400, 300}));
    host.reopenPresentation();
    EXPECT_EQ(host.presentationSize(), (Size{400, 300}));

    // The background property counts only once the window color is no longer matched.
    iconSetInfo(kTop, sel::kMatchWindowColor, false);
    ASSERT_EQ(iconPropSetLong(kTop, PropertyTag::BackgroundColor, 0x00A000), Error::None);
    host.backgroundChanged();
    exUpdateScreen();
    // The last pixel of a content of 400 by 300, so the new background must reach the far corner
    // of the new size.
    EXPECT_EQ(colorAt({399, 299}), kGreen);
}

TEST_F(PresentationWindow, AVariableSizeIsItsContentWhetherOrNotTheWindowIsOpen) {
    play("eval SetFileProperty(#kxMenuBar, 1)");
    FilePropertyHost& host = *documentHosts().properties;
    // Each round sets the size once with the window closed and once with it open. The size read
    // back must be the content alone, 300 by 200 and then 320 by 210, whether the menu bar takes
    // room of its own or lies over the content.
    for (const bool overlay : {false, true}) {
        iconSetInfo(kTop, sel::kOverlayMenu, overlay);
        play("eval SetFileProperty(#kxWindowSize, [#type:#variable, #size:Point(300, 200)])");
        EXPECT_EQ(host.presentationSize(), (Size{300, 200})) << overlay;
        play("menu Window/Presentation");
        EXPECT_EQ(host.presentationSize(), (Size{300, 200})) << overlay;
        play("eval SetFileProperty(#kxWindowSize, [#type:#variable, #size:Point(320, 210)])");
        simClose();
        play("menu Window/Presentation");
        EXPECT_EQ(host.presentationSize(), (Size{320, 210})) << overlay;
        simClose();
    }
}

TEST_F(PresentationWindow, AtFullScreenItsContentIsTheScreen) {
    addDisplay("Box", {colorBox({0, 0, 50, 50}, kRed)});
    iconSetInfo(kTop, sel::kPresentationSize, PresentationSize::FullScreen);
    iconSetInfo(kTop, sel::kTitleBar, false);
    iconSetInfo(kTop, sel::kMenuBar, false);
    play("menu Control/Restart\nwait 100");
    // The client area, mapped to places on the screen, must cover the monitor exactly, with no
    // frame left around it.
    EXPECT_EQ(mapWindowRect(simGetWindow(), {}, clientRect(simGetWindow())), primaryMonitor().bounds);
}

TEST_F(PresentationWindow, WearsThePictureOfTheProgramThatWillPlayThePackagedPiece) {
    iconSetInfo(kTop, sel::kTitleBar, true);
    std::vector<Bitmap> corners;
    for (const PackRuntime runtime : {PackRuntime::None, PackRuntime::Run16, PackRuntime::Run32}) {
        iconSetInfo(kTop, sel::kPackRuntime, runtime);
        play("menu Window/Presentation");
        // The captured picture begins at the top left of the virtual desktop, which need not be
        // 0,0, so that origin is taken off. The corner is just large enough for the picture at the
        // left of the title bar.
        const Rect corner = Rect::at(windowRect(simGetWindow()).topLeft() - virtualDesktop().topLeft(),
                                     {kCaptionButtonWidth + 8, kCaptionHeight + 8});
        corners.push_back(captureScreen().copyOf(corner));
        simClose();
    }
    EXPECT_FALSE(samePixels(corners[0], corners[1]));
    EXPECT_FALSE(samePixels(corners[0], corners[2]));
    EXPECT_FALSE(samePixels(corners[1], corners[2]));
}

TEST_F(PresentationWindow, StaysWhileEditingRefusesToEnd) {
    simShow();
    // While this hook answers false, closing is refused and the window stays; once it answers
    // true, a plain Close message is enough.
    presentationHooks().endDisplayEditing = [] { return false; };
    EXPECT_FALSE(simCloseAll());
    EXPECT_TRUE(isWindow(simGetWindow()));
    presentationHooks().endDisplayEditing = [] { return true; };
    sendMessage(simGetWindow(), Msg::Close);
    EXPECT_FALSE(wndFindByType(WindowType::Presentation));
}

TEST_F(PresentationWindow, InputGoesToThePieceOnlyWhileItRuns) {
    std::vector<Point> presses;
    int keys = 0;
    presentationHooks().mouseDown = [&](Point point, bool) { presses.push_back(point); };
    // Counts the press of a key and not its release, and reports only the press as handled.
    presentationHooks().key = [&](const Message& key) { return key.id == Msg::KeyDown && ++keys; };
    simShow();
    smenuShowBar(true, false);
    // Worked out after the menu bar is shown, since the bar shifts the content. The hook must get
    // back the same 30,40 that is converted to the screen here.
    const Point spot = clientToScreen(simGetWindow(), screenPointToClient({30, 40}));
    const auto forward = [&](std::any data) {
        sendMessage(
            {.window = simGetWindow(), .id = Msg::CopyData, .first = kForwardedMouseCode, .data = data});
    };

    for (const bool running : {false, true}) {
        simSetRunning(running);
        injectClick(spot);
        injectKeyStroke({VirtualKey::A, {}});
        // Dispatched within the round, so that the input is handled while the running state it was
        // meant for still holds.
        dispatchPendingMessages();
    }
    // Of these four only the first counts as a press. The others carry an empty window, a message
    // that is not a mouse press, and data of another type; the forwarded Close must not close the
    // window either.
    forward(ForwardedMouse{Msg::LeftDown, {}, spot, wndMainWindow()});
    forward(ForwardedMouse{Msg::LeftDown, {}, spot, Window()});
    forward(ForwardedMouse{Msg::Close, {}, spot, wndMainWindow()});
    forward(std::string("short"));
    // One press comes from the click made while the piece ran, the other from the first forwarded
    // message.
    EXPECT_EQ(presses, std::vector<Point>(2, {30, 40}));
    EXPECT_EQ(keys, 1);
    EXPECT_TRUE(simGetWindow());
}

TEST_F(PresentationWindow, ItsMenuBarTakesRoomAndOpensItsMenus) {
    simShow();
    smenuShowBar(false, false);
    const int height = windowRect(simGetWindow()).height();
    const Size content = simContentSize();
    smenuShowBar(true, false);
    // The window grows by the height of the bar, so the content keeps its size.
    EXPECT_EQ(windowRect(simGetWindow()).height(), height + smenuBarHeight());
    EXPECT_EQ(simContentSize(), content);

    smenuBar().clear();
    smenuAddSystemMenu(smenuBar());
    smenuAppendItem(smenuBar(), {7, "Topics"}).popup = {
        {8, "Rivers", kKeyCtrl | 'R'}, {9, "(-"}, {10, "Lakes", kKeyCtrl | 'L', true}};
    smenuRedraw();
    // The case of the letter does not matter. Lakes has the key Ctrl+L but is disabled, so its key
    // finds nothing.
    EXPECT_EQ(smenuFindByKey(smenuBar(), kKeyCtrl | 'r'), 8);
    EXPECT_EQ(smenuFindByKey(smenuBar(), kKeyCtrl | 'L'), std::nullopt);

    std::string offered;
    setPopupMenuResponder([&](Menu menu, Window) -> std::optional<int> {
        offered.clear();
        for (const MenuEntry& entry : menuEntries(menu)) {
            offered += entry.isSeparator() ? "-" : entry.enabled ? entry.text : '(' + entry.text + ')';
        }
        // Plays the person at the menu: takes the first entry if it is enabled and otherwise
        // leaves without choosing.
        return menuEntries(menu)[0].enabled ? std::optional(menuEntries(menu)[0].id) : std::nullopt;
    });
    // The responder refers to a local string, so it is removed before that string goes.
    const ScopeExit noResponder([] { setPopupMenuResponder({}); });
    std::vector<int> chosen;
    smenuSetHandler([&](int id) { chosen.push_back(id); });
    const auto clickTitle = [](bool running) {
        simSetRunning(running);
        injectClick(clientToScreen(simGetWindow(), smenuTitleRect(7).center()));
        dispatchPendingMessages();
    };

    // While the piece is not running, every entry is offered greyed, and nothing reaches the
    // handler. Running, only Lakes stays grey and Rivers is chosen as 8.
    clickTitle(false);
    EXPECT_EQ(offered, "(Rivers\tCtrl+R)-(Lakes\tCtrl+L)");
    clickTitle(true);
    EXPECT_EQ(offered, "Rivers\tCtrl+R-(Lakes\tCtrl+L)");
    smenuSetTitlePicker([&](int id) { chosen.push_back(id); });
    // With a title picker set, a click on the title reports the title's own id, 7, in place of
    // opening its menu. Had the menu opened too, Rivers would have been chosen again and a second
    // 8 would follow.
    clickTitle(true);
    EXPECT_EQ(chosen, (std::vector{8, 7}));
}

TEST_F(PresentationWindow, WithoutATitleBarAtFullScreenItsMenuBarHasTheSystemMenu) {
    iconSetInfo(kTop, sel::kPresentationSize, PresentationSize::FullScreen);
    iconSetInfo(kTop, sel::kTitleBar, false);
    play("build\n wait Here key\n.\nrestart");
    ASSERT_EQ(smenuBar().front().id, kSystemMenuItem);

    // Its menu is the main window's own, in the state of that window.
    std::vector<std::string> offered;
    setPopupMenuResponder([&](Menu menu, Window) -> std::optional<int> {
        offered = entryLabels(menuEntries(menu));
        return std::nullopt;
    });
    play("window Presentation Window\nclick 8 8");
    // Removed before the scripted choice of Close below, which needs an answer other than this
    // responder's refusal.
    setPopupMenuResponder({});
    EXPECT_EQ(offered, entryLabels(systemMenuEntries(wndMainWindow())));
    // Move may be enabled or greyed, depending on the state of the main window, but it must be
    // there exactly once.
    EXPECT_EQ(std::ranges::count(offered, "&Move") + std::ranges::count(offered, "(&Move)"), 1);

    play("popup Close\nclick 8 8");
    EXPECT_FALSE(simGetWindow());
    // Double-clicking the item closes the window too: the second press comes while its menu is open.
    play("restart\ndoubleclick 8 8");
    EXPECT_FALSE(simGetWindow());
}

}  // namespace
}  // namespace loom
