#include "engine/executors/sprite_object.h"
#include "core/input/key_codes.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "../../plugins/sprite/sprite_state.h"
#include "components/assets/asset_icon.h"
#include "components/assets/asset_registry.h"
#include "components/core/kov_result.h"
#include "components/host/asset_properties.h"
#include "components/host/host_classes.h"
#include "components/media/media_link.h"
#include "components/notify/notifications.h"
#include "components/sprites/sprite_assets.h"
#include "components/values/kov_values.h"
#include "core/files/file_ref.h"
#include "core/settings/intl.h"
#include "engine/executors/display_icon.h"
#include "engine/executors/sprite_media_state.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/object_focus.h"
#include "engine/run/module_table.h"
#include "engine/run/run.h"
#include "engine/state/state_file.h"
#include "engine/state/state_slots.h"
#include "engine/tracking/live_expressions.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/code/source_text.h"
#include "lang/expr_error.h"
#include "platform/base/scope.h"
#include "platform/system/machine.h"
#include "platform/system/regional.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"
#include "platform/windows/cursor.h"
#include "platform/windows/placement.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/guarded_pages.h"
#include "support/loopback_server.h"
#include "support/presentation_test.h"
#include "support/test_screen.h"

namespace loom {
namespace {

// The program in the build tree finds the test sprite "ProbeDot", a round dot of radius 20, in its plug-in
// folder.
class SpriteObjects : public PresentationTest {
protected:
    SpriteObjects() {
        play("menu Window/Presentation");
        Result<SharedLibrary> module =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeDot.z32");
        if (module) dot_ = std::move(*module);
    }

    SpriteState& dot() { return *static_cast<SpriteState*>(dot_->find("spriteState")); }

    /// The next event that the dot is told has the piece evaluate `script`, once.
    void runAtNextEvent(std::string_view script) {
        std::ranges::fill(dot().eventScript, 0);
        std::ranges::copy(script, dot().eventScript);
    }

    static IconId addSprite(std::string_view type, Point at) {
        const IconId icon = TestCourse::add(IconType::Sprite, "Dot");
        (void)iconPropSetString(icon, PropertyTag::SpriteType, type);
        (void)iconPropSetPoint(icon, PropertyTag::DisplayPosition, at);
        return icon;
    }

    std::optional<SharedLibrary> dot_;
};

TEST_F(SpriteObjects, TheSpriteDrawsAtItsStoredPlaceAndIsHitOnlyInsideItsCircle) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {100, 50});
    dot() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->bounds(), (Rect{100, 50, 140, 90}));
    EXPECT_GE(dot().draws, 1);
    EXPECT_EQ(dot().lastDraw.left, 100);
    EXPECT_EQ(dot().lastDraw.top, 50);
    EXPECT_EQ(dot().lastDraw.right, 140);
    EXPECT_TRUE(dot().hosted);
    ASSERT_GE(dot().events, 1);
    EXPECT_EQ(dot().eventKinds[0], KOV_SPRITE_CREATED);
    EXPECT_EQ(iconPropGetSize(icon, PropertyTag::DisplaySize), (Size{40, 40}));

    EXPECT_EQ(object->hitTest({120, 70}), object);
    EXPECT_EQ(object->hitTest({102, 52}), nullptr);  // inside the bounds, outside the dot
    EXPECT_EQ(object->hitTest({150, 70}), nullptr);
}

TEST_F(SpriteObjects, ItsPositioningPlacesItAndADisplayAgainTellsItOfItsLife) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    iconSetInfo(icon, sel::kPositioning, Positioning::OnScreen);
    ASSERT_EQ(exStoreExpression(icon, PropertyTag::InitialX, "150"), Error::None);
    ASSERT_EQ(exStoreExpression(icon, PropertyTag::InitialY, "120"), Error::None);
    exDisplayIcon(icon);
    ASSERT_TRUE(exFindObject(icon));
    EXPECT_EQ(exFindObject(icon)->bounds(), (Rect{130, 100, 170, 140}));

    // Shown again, it follows its values, and hears that it went and came.
    ASSERT_EQ(exStoreExpression(icon, PropertyTag::InitialX, "60"), Error::None);
    dot().events = 0;
    exDisplayIcon(icon, DisplayOption::Redisplay | DisplayOption::Restack);
    exUpdateScreen();
    ASSERT_TRUE(exFindObject(icon));
    EXPECT_EQ(exFindObject(icon)->bounds(), (Rect{40, 100, 80, 140}));
    const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + dot().events);
    EXPECT_EQ(kinds, (std::vector<int32_t>{KOV_SPRITE_DELETED, KOV_SPRITE_CREATED}));
}

// A sprite that takes steps hears of each one, at the initial tempo from the first run on.
TEST_F(SpriteObjects, ASpriteTakesStepsAtTheInitialTempo) {
    ASSERT_TRUE(dot_);
    addSprite("ProbeDot", {10, 10});
    play("build\n wait Here click\n.\nrestart\nwait 100");
    dot().events = 0;
    play("wait 1000");
    const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + std::min(dot().events, 64));
    const auto steps = std::count(kinds.begin(), kinds.end(), KOV_SPRITE_STEP);
    EXPECT_GE(steps, 14);
    EXPECT_LE(steps, 16);
}

// Freed with the rest of the run's objects, the sprite hears that it goes, as when it is erased.
// A Sprite icon whose plug-in makes an asset with a method table that ends after the routines of every
// interface shows nothing and calls no further into it, where the program called its empty slots and fell.
TEST_F(SpriteObjects, AnAssetWithAShortMethodTableShowsNoSprite) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {100, 50});
    dot() = {};
    dot().damagedAsset = 1;
    exDisplayIcon(icon);
    exUpdateScreen();
    dot().damagedAsset = 0;
    EXPECT_EQ(dot().draws, 0);
    EXPECT_EQ(dot().instances, 0);
    EXPECT_EQ(dot().assets, 0);
}

TEST_F(SpriteObjects, ASpriteHearsThatItGoesWhenTheRunEnds) {
    ASSERT_TRUE(dot_);
    addSprite("ProbeDot", {10, 10});
    play("restart");
    dot().events = 0;
    exEndRun();
    const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + dot().events);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), KOV_SPRITE_DELETED), 1);
    EXPECT_EQ(dot().instances, 0);

    // One that has the piece display its icon again as it hears so is not made anew once the run has ended.
    play("restart");
    runAtNextEvent("DisplayIcon(IconID@\"Dot\")");
    dot().events = 0;
    exEndRun();
    EXPECT_EQ(dot().eventScript[0], 0);  // it ran
    EXPECT_EQ(std::count(dot().eventKinds, dot().eventKinds + dot().events, KOV_SPRITE_CREATED), 0);
    EXPECT_EQ(dot().instances, 0);
}

TEST_F(SpriteObjects, MouseKeyAndStepEventsReachTheSprite) {
    ASSERT_TRUE(dot_);
    // Only the step that the test takes is told.
    play("eval GlobalTempo := 0");
    const IconId icon = addSprite("ProbeDot", {10, 10});
    exDisplayIcon(icon);
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    const int32_t live = dot().instances;
    dot() = {};
    dot().instances = live;
    EXPECT_TRUE(object->mouseDown({.point = {30, 30}}));
    EXPECT_EQ(exFocusObject().icon, icon);  // a sprite that wants keys takes the focus
    object->mouseUp({.point = {11, 11}});
    EXPECT_EQ(dot().lastMouse[1], 11);
    EXPECT_TRUE(object->keyInput(ObjectKey::Character, 'k'));
    EXPECT_EQ(dot().lastCharacter, 'k');
    EXPECT_EQ(dot().lastModifiers, 0);
    // Events tell the modifier keys held: Ctrl as 10, Shift as 1, Alt as 4.
    play("keydown Ctrl\nkeydown Shift");
    EXPECT_TRUE(object->keyInput(ObjectKey::Character, 'K'));
    EXPECT_EQ(dot().lastModifiers, KOV_SPRITE_MOD_CONTROL + KOV_SPRITE_MOD_SHIFT);
    play("keyup Shift\nkeyup Ctrl");
    // A key that goes down is told with the sprite's own character and key code; a character is no function
    // key, and a key held with Ctrl is not told at all.
    for (const auto& [key, character, code] :
         {std::tuple{virtualKeyCode(VirtualKey::Left), 28, 123},
          std::tuple{virtualKeyCode(VirtualKey::F3), 16, 99}, std::tuple{KeyCode('A'), 65, 0},
          std::tuple{KeyCode('p'), 112, 0}, std::tuple{KeyCode(13), 13, 36}}) {
        object->keyInput(ObjectKey::Down, key);
        EXPECT_EQ(dot().lastCharacter, character) << key;
        EXPECT_EQ(dot().lastKeyCode, code) << key;
    }
    const int32_t told = dot().events;
    EXPECT_TRUE(object->keyInput(ObjectKey::Down, kKeyCtrl | virtualKeyCode(VirtualKey::F5)));
    EXPECT_EQ(dot().events, told);
    // An event that no press or release makes tells where the pointer is now.
    setCursorPosition(clientToScreen(screenWindow(), screenPointToClient({210, 140})));
    object->animate(true);
    EXPECT_EQ(dot().lastMouse[0], 140);
    EXPECT_EQ(dot().lastMouse[1], 210);
    exObjectErase(icon);
    const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + dot().events);
    EXPECT_EQ(kinds, (std::vector<int32_t>{KOV_SPRITE_MOUSE_DOWN, KOV_SPRITE_FOCUS_IN,
                                           KOV_SPRITE_MOUSE_UP_OUTSIDE, KOV_SPRITE_KEY_CHAR,
                                           KOV_SPRITE_KEY_CHAR, KOV_SPRITE_KEY_DOWN, KOV_SPRITE_KEY_DOWN,
                                           KOV_SPRITE_KEY_DOWN, KOV_SPRITE_KEY_DOWN, KOV_SPRITE_KEY_DOWN,
                                           KOV_SPRITE_STEP, KOV_SPRITE_FOCUS_OUT, KOV_SPRITE_DELETED}));
    EXPECT_EQ(dot().instances, live - 1);
}

TEST_F(SpriteObjects, ASavedRunBringsTheMediaBackAndACutBlockIsRefused) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    exDisplayIcon(icon);
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    ByteWriter out;
    ASSERT_EQ(object->saveState(out), Error::None);
    const Bytes saved = out.take();
    ASSERT_GE(saved.size(), 3u);
    ASSERT_EQ(asText(ByteView(saved).last(3)), "dot");
    const Rect bounds = object->bounds();

    // What the asset keeps goes through its media interface: a failure there fails the save, and an asset
    // without that interface keeps nothing.
    {
        dot().failMediaWrite = 1;
        const ScopeExit writes([&] { dot().failMediaWrite = 0; });
        ByteWriter failing;
        EXPECT_NE(object->saveState(failing), Error::None);
    }
    {
        dot().noPersist = 1;
        const ScopeExit persists([&] { dot().noPersist = 0; });
        ByteWriter nothing;
        ASSERT_EQ(object->saveState(nothing), Error::None);
        const Bytes kept = nothing.take();
        EXPECT_EQ(ByteReader(ByteView(kept).last(4)).u32(), 0u);
    }

    const int32_t reads = dot().mediaReads;
    const int32_t persisted = dot().persistReads;
    const int32_t live = dot().instances;
    {
        const DisplayObjectPtr resumed = exMakeBlankObject(ObjectKind::Sprite);
        ASSERT_TRUE(resumed);
        ByteReader in(saved);
        ASSERT_EQ(resumed->restoreState(in, icon), Error::None);
        EXPECT_EQ(dot().mediaReads, reads + 1);
        EXPECT_EQ(dot().persistReads, persisted + 1);
        EXPECT_EQ(dot().instances, live + 1);
        EXPECT_EQ(resumed->bounds(), bounds);
    }
    EXPECT_EQ(dot().instances, live);
    for (size_t cut : {size_t(1), size_t(4)}) {
        const DisplayObjectPtr resumed = exMakeBlankObject(ObjectKind::Sprite);
        ASSERT_TRUE(resumed);
        ByteReader in(ByteView(saved).first(saved.size() - cut));
        EXPECT_NE(resumed->restoreState(in, icon), Error::None) << cut;
        EXPECT_EQ(resumed->hitTest(resumed->bounds().center()), nullptr);
    }
    EXPECT_EQ(dot().instances, live);
    // One whose plug-in is gone comes back as gone, and does not keep the others from coming back.
    const IconId orphan = addSprite("NoSuchDot", {10, 10});
    const DisplayObjectPtr resumed = exMakeBlankObject(ObjectKind::Sprite);
    ByteReader in(saved);
    EXPECT_EQ(resumed->restoreState(in, orphan), Error::None);
    EXPECT_TRUE(resumed->isDeleted());
    EXPECT_EQ(resumed->hitTest(resumed->bounds().center()), nullptr);
    EXPECT_EQ(dot().instances, live);
}

TEST_F(SpriteObjects, TheSpritePaintsItsDotIntoThePresentation) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {100, 50});
    exUpdateScreen();
    const Color ground = colorAt({102, 52});
    dot() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_GE(dot().painted, 1);
    EXPECT_EQ(colorAt({120, 70}), kBlue);
    EXPECT_EQ(colorAt({138, 70}), kBlue);
    EXPECT_EQ(colorAt({102, 52}), ground);  // inside the bounds, outside the dot
    EXPECT_EQ(colorAt({142, 70}), ground);
    EXPECT_EQ(dot().lastTarget, KOV_SPRITE_TARGET_BUFFER);
    EXPECT_EQ(dot().lastFlags, KOV_SPRITE_DRAW_ALWAYS);

    // A sprite that the learner may drag is told so as it draws.
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    exRunEntry(icon).movable = true;
    object->invalidate();
    exUpdateScreen();
    EXPECT_EQ(dot().lastFlags, KOV_SPRITE_DRAW_ALWAYS | KOV_SPRITE_DRAW_MOVABLE);

    // The icon's drawing mode reaches the sprite as an ink.
    for (const auto& [mode, ink] : {std::pair{4, KOV_INK_COPY}, std::pair{0, KOV_INK_MATTE},
                                    std::pair{1, KOV_INK_TRANSPARENT_ALT}, std::pair{7, KOV_INK_ALPHA}}) {
        iconSetSetting(icon, sel::kSpriteDrawMode, uint16_t(mode));
        object->invalidate();
        exUpdateScreen();
        EXPECT_EQ(dot().lastInk, ink) << mode;
    }

    // Shown straight on the window because its icon asks so, it is told that it draws there.
    const IconId direct = addSprite("ProbeDot", {200, 50});
    iconSetInfo(direct, sel::kDirectToScreen, true);
    exDisplayIcon(direct);
    exUpdateScreen();
    ASSERT_TRUE(exFindObject(direct));
    ASSERT_TRUE(exFindObject(direct)->layers.has(ScreenLayer::Top));
    EXPECT_EQ(dot().lastTarget, KOV_SPRITE_TARGET_SCREEN);
}

TEST_F(SpriteObjects, RightButtonAndMouseOverEventsFollowTheButtonAndWhereTheMouseIs) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    exDisplayIcon(icon);
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->flags.has(ObjectFlag::WantsMouseOver));
    dot().events = 0;
    using Button = ObjectMouse::Button;
    EXPECT_TRUE(object->mouseDown({.point = {30, 30}, .button = Button::Right}));
    object->mouseUp({.point = {30, 30}, .button = Button::Right});
    EXPECT_TRUE(object->mouseDown({.point = {30, 30}, .doubleClick = true, .button = Button::Right}));
    object->mouseUp({.point = {90, 90}, .button = Button::Right});
    EXPECT_FALSE(object->mouseDown({.point = {30, 30}, .button = Button::Middle}));
    object->mouseUp({.point = {30, 30}, .button = Button::Middle});
    object->mouseOver(MouseOver::Entered, {30, 30});
    object->mouseOver(MouseOver::Still, {31, 30});
    object->mouseOver(MouseOver::Left, {60, 30});
    const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + dot().events);
    EXPECT_EQ(kinds, (std::vector<int32_t>{KOV_SPRITE_RIGHT_DOWN, KOV_SPRITE_FOCUS_IN, KOV_SPRITE_RIGHT_UP,
                                           KOV_SPRITE_RIGHT_DOUBLE, KOV_SPRITE_RIGHT_UP_OUTSIDE,
                                           KOV_SPRITE_MOUSE_ENTERED, KOV_SPRITE_MOUSE_STILL,
                                           KOV_SPRITE_MOUSE_LEFT}));
    EXPECT_EQ(dot().lastMouse[1], 60);

    // A release where another object covers the sprite is a release outside it.
    exDisplayIcon(addSprite("ProbeDot", {20, 10}));
    dot().events = 0;
    object->mouseUp({.point = {35, 30}});
    object->mouseUp({.point = {15, 30}});
    const std::vector<int32_t> ups(dot().eventKinds, dot().eventKinds + dot().events);
    EXPECT_EQ(ups, (std::vector<int32_t>{KOV_SPRITE_MOUSE_UP_OUTSIDE, KOV_SPRITE_MOUSE_UP}));
}

TEST_F(SpriteObjects, ASpriteThatLeavesAPressToThePieceStillHearsItsRelease) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    exDisplayIcon(icon);
    exUpdateScreen();
    dot().leavesPresses = 1;
    const ScopeExit takesAgain([this] { dot().leavesPresses = 0; });
    for (const auto& [to, up] : {std::pair{Point{32, 30}, KOV_SPRITE_MOUSE_UP},
                                 std::pair{Point{200, 200}, KOV_SPRITE_MOUSE_UP_OUTSIDE}}) {
        const Point from = screenPointToClient({30, 30});
        const Point end = screenPointToClient(to);
        dot().events = 0;
        play("window Presentation Window\ndrag " + std::to_string(from.x) + " " + std::to_string(from.y) +
             " " + std::to_string(end.x) + " " + std::to_string(end.y));
        const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + dot().events);
        const auto down = std::ranges::find(kinds, KOV_SPRITE_MOUSE_DOWN);
        ASSERT_NE(down, kinds.end()) << to.x;
        EXPECT_NE(std::find(down, kinds.end(), up), kinds.end()) << to.x;
    }
    // Also when the click ends a wait, or the piece matches a hot spot with it.
    addSprite("ProbeDot", {10, 10});
    play(
        "build\n  wait W click\n  mark Waited\n  interaction Ask\n    mark Spot on=spot area=0,0,300,300 "
        "flow=exit\n.\nrestart\nwait 300");
    const Point on = screenPointToClient({30, 30});
    for (const std::string_view ended : {"Waited", "Spot"}) {
        dot().events = 0;
        play("window Presentation Window\nclick " + std::to_string(on.x) + " " + std::to_string(on.y) +
             "\nwait 100");
        EXPECT_NE(play("trace").find(ended), std::string::npos) << ended;
        const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + dot().events);
        EXPECT_NE(std::ranges::find(kinds, KOV_SPRITE_MOUSE_UP), kinds.end()) << ended;
    }
}

// A sprite may have the piece act on what it is told, and so erase its icon or display it again while it is
// being told: the host holds it until it has answered, where erasing let it go in the middle of its call.
TEST_F(SpriteObjects, ASpriteThatErasesItsIconAsItIsPressedIsHeldUntilItHasAnswered) {
    ASSERT_TRUE(dot_);
    for (const std::string_view script : {"EraseIcon(IconID@\"Dot\")", "DisplayIcon(IconID@\"Dot\")"}) {
        SCOPED_TRACE(script);
        const IconId icon = addSprite("ProbeDot", {10, 10});
        exDisplayIcon(icon);
        exUpdateScreen();
        dot().freedInEvent = 0;
        runAtNextEvent(script);
        const Point on = screenPointToClient({30, 30});
        play("window Presentation Window\nclick " + std::to_string(on.x) + " " + std::to_string(on.y) +
             "\nwait 50");
        EXPECT_EQ(dot().eventScript[0], 0);  // it ran
        EXPECT_EQ(dot().freedInEvent, 0);
        exObjectErase(icon);
        exUpdateScreen();
    }
}

// A sprite told that it goes may have the piece erase its icon again, or display it again: it is told that
// it goes once, and is gone. Before, erasing it again told it a second time from inside the first telling.
TEST_F(SpriteObjects, ASpriteThatErasesItsIconAsItIsToldItGoesIsToldOnce) {
    ASSERT_TRUE(dot_);
    for (const std::string_view script : {"EraseIcon(IconID@\"Dot\")", "DisplayIcon(IconID@\"Dot\")"}) {
        SCOPED_TRACE(script);
        const IconId icon = addSprite("ProbeDot", {10, 10});
        exDisplayIcon(icon);
        exUpdateScreen();
        dot().events = 0;
        runAtNextEvent(script);
        exObjectErase(icon);
        exUpdateScreen();
        EXPECT_EQ(dot().eventScript[0], 0);  // it ran
        EXPECT_EQ(
            std::count(dot().eventKinds, dot().eventKinds + std::min(dot().events, int32_t(SPRITE_LOG_SIZE)),
                       KOV_SPRITE_DELETED),
            1);
        EXPECT_EQ(dot().instances, 0);
        EXPECT_FALSE(exFindObject(icon));
    }
}

// What an animation step does follows what the sprite wants: idle drawing paints through a context over
// the window, and a sprite that declines the steps gets none at all.
TEST_F(SpriteObjects, AnimationStepsDrawAsTheSpriteWants) {
    ASSERT_TRUE(dot_);
    struct Case {
        uint32_t wants;
        uint8_t noSteps;
        bool steps;
        int32_t imageDraws, idleDraws;
    };
    const Case cases[] = {
        {KOV_SPRITE_WANTS_IDLE_DRAW, 0, true, 1, 1},
        {KOV_SPRITE_WANTS_IDLE_DRAW, 1, true, 0, 1},
        {KOV_SPRITE_WANTS_MOUSE, 0, true, 1, 0},
        {KOV_SPRITE_WANTS_MOUSE, 1, false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const IconId icon = addSprite("ProbeDot", {10, 10 + 50 * n++});
        dot() = {};
        dot().wants = c.wants;
        dot().noSteps = c.noSteps;
        exDisplayIcon(icon);
        exUpdateScreen();
        DisplayObject* object = exFindObject(icon);
        ASSERT_TRUE(object);
        EXPECT_EQ(exTrailer(*object)->animation != 0, c.steps) << n;
        const int32_t painted = dot().painted;
        EXPECT_EQ(object->animate(true), !c.steps) << n;  // its animation ends when it takes no steps
        EXPECT_EQ(dot().imageDraws, c.imageDraws) << n;
        EXPECT_EQ(dot().idleDraws, c.idleDraws) << n;
        EXPECT_EQ(dot().painted, painted + c.idleDraws) << n;
        exObjectErase(icon);
    }
}

TEST_F(SpriteObjects, TheWindowComingAndGoingAndIdleTimeReachASpriteThatWantsThem) {
    ASSERT_TRUE(dot_);
    struct Case {
        uint32_t wants;
        int32_t target;
        std::vector<int32_t> kinds;
        int32_t idleDraws;
    };
    const Case cases[] = {
        {KOV_SPRITE_WANTS_ACTIVATION | KOV_SPRITE_WANTS_PAUSE | KOV_SPRITE_WANTS_IDLE_DRAW,
         KOV_SPRITE_TARGET_SCREEN,
         {KOV_SPRITE_ACTIVATED, KOV_SPRITE_EVENT_DRAW, KOV_SPRITE_DEACTIVATED, KOV_SPRITE_PAUSED},
         1},
        // Idle drawing is for a sprite that draws on the window itself.
        {KOV_SPRITE_WANTS_ACTIVATION | KOV_SPRITE_WANTS_IDLE_DRAW,
         0,
         {KOV_SPRITE_ACTIVATED, KOV_SPRITE_DEACTIVATED},
         0},
        {KOV_SPRITE_WANTS_PAUSE, KOV_SPRITE_TARGET_SCREEN, {KOV_SPRITE_PAUSED}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const IconId icon = addSprite("ProbeDot", {10, 10 + 50 * n++});
        dot() = {};
        dot().wants = c.wants;
        dot().target = c.target;
        exDisplayIcon(icon);
        DisplayObject* object = exFindObject(icon);
        ASSERT_TRUE(object);
        dot().events = 0;
        object->notify(ObjectNotice::PieceShown);
        object->notify(ObjectNotice::Idle);
        object->notify(ObjectNotice::PieceLeft);
        EXPECT_EQ(std::vector<int32_t>(dot().eventKinds, dot().eventKinds + dot().events), c.kinds) << n;
        EXPECT_EQ(dot().idleDraws, c.idleDraws) << n;
        exObjectErase(icon);
    }
}

// A plug-in's notification client that hears when the presentation window is destroyed.
struct WindowGoneListener {
    KovNotifyClient face;
    std::function<void()> heard;
};

KovResult windowGoneHeard(KovNotifyClient* self, const KovGuid*, void*, int32_t) {
    reinterpret_cast<WindowGoneListener*>(self)->heard();
    return KOV_OK;
}

constexpr KovNotifyClientVtbl kWindowGoneMethods = {
    [](KovNotifyClient*, const KovGuid*, void** out) { return *out = nullptr, KOV_E_NO_INTERFACE; },
    [](KovNotifyClient*) { return int32_t(1); }, [](KovNotifyClient*) { return int32_t(1); },
    windowGoneHeard};

TEST_F(SpriteObjects, PlugInsHearThatTheWindowHasGoneBeforeTheirSpritesAreDeactivated) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    dot() = {};
    dot().wants = KOV_SPRITE_WANTS_ACTIVATION;
    exDisplayIcon(icon);
    exUpdateScreen();
    dot().events = 0;
    int32_t eventsBefore = -1;
    WindowGoneListener listener{{&kWindowGoneMethods}, [&] { eventsBefore = dot().events; }};
    ASSERT_EQ(kovNotifyAddClient(&listener.face, &KOV_NOTIFY_WINDOW_DESTROYED, nullptr, 0), KOV_OK);
    destroyWindow(simGetWindow());
    EXPECT_EQ(kovNotifyRemoveClient(&listener.face, &KOV_NOTIFY_WINDOW_DESTROYED, nullptr), KOV_OK);
    EXPECT_EQ(eventsBefore, 0);
    ASSERT_GE(dot().events, 1);
    EXPECT_EQ(dot().eventKinds[0], KOV_SPRITE_DEACTIVATED);
}

TEST_F(SpriteObjects, ThePlugInsRequestsRedrawAndRelayerItsSprite) {
    ASSERT_TRUE(dot_);
    const auto ask = reinterpret_cast<SpriteAskHost>(dot_->find("spriteAskHost"));
    ASSERT_TRUE(ask);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    dot() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->layers.has(ScreenLayer::Top));

    const int32_t draws = dot().draws;
    EXPECT_EQ(ask(0), KOV_OK);
    EXPECT_EQ(dot().imageDraws, 1);
    exUpdateScreen();
    EXPECT_GT(dot().draws, draws);  // what the image was told to invalidate is drawn again

    dot().target = KOV_SPRITE_TARGET_SCREEN;
    EXPECT_EQ(ask(1), KOV_OK);
    EXPECT_TRUE(object->layers.has(ScreenLayer::Top));
    dot().target = 0;
    EXPECT_EQ(ask(1), KOV_OK);
    EXPECT_FALSE(object->layers.has(ScreenLayer::Top));

    const int32_t id = int32_t(object->id());
    exObjectErase(icon);
    EXPECT_EQ(exSpriteRedraw(id), KOV_E_NOT_A_SPRITE);
    EXPECT_EQ(exSpriteUpdate(id), KOV_E_NOT_A_SPRITE);
}

// A sprite that asks to be redrawn while it draws into the host's image, or to be updated while it tells its
// wishes, is answered without being called into again: the call under way does it. Before, each ask began
// the same call anew, without end for a sprite that always asks.
TEST_F(SpriteObjects, ASpriteThatAsksForARedrawOrAnUpdateWhileItIsCalledIsNotCalledAgainInside) {
    ASSERT_TRUE(dot_);
    const auto ask = reinterpret_cast<SpriteAskHost>(dot_->find("spriteAskHost"));
    ASSERT_TRUE(ask);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    dot() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    for (const int32_t within : {1, 2}) {
        SCOPED_TRACE(within);
        dot().asksHostWithin = within;
        dot().reenters = 50;
        dot().reentries = 0;
        dot().nestedCalls = 0;
        EXPECT_EQ(ask(within - 1), KOV_OK);
        EXPECT_EQ(dot().reentries, 1);
        EXPECT_EQ(dot().lastReentry, KOV_OK);
        EXPECT_EQ(dot().nestedCalls, 0);
    }
    dot().asksHostWithin = 0;
    ASSERT_TRUE(exFindObject(icon));
    exObjectErase(icon);
}

// A sprite that asks to be redrawn or updated may have the piece erase its icon and update the screen while
// it draws into the host's image or tells its wishes: the host holds its object until the call is over.
TEST_F(SpriteObjects, ASpriteThatErasesItsIconAsItDrawsOrTellsItsWishesIsHeldUntilTheCallIsOver) {
    ASSERT_TRUE(dot_);
    const auto ask = reinterpret_cast<SpriteAskHost>(dot_->find("spriteAskHost"));
    ASSERT_TRUE(ask);
    const IconId box = addDisplay("Box", {colorBox(Rect{100, 100, 150, 150}, kGreen)});
    const IconId icon = addSprite("ProbeDot", {10, 10});
    for (const int32_t update : {0, 1}) {
        SCOPED_TRACE(update);
        dot() = {};
        exDisplayIcon(icon);
        exUpdateScreen();
        const std::weak_ptr<DisplayObject> object = exFindObject(icon)->weak_from_this();
        std::ranges::copy(std::string_view("EraseIcon(IconID@\"Dot\")\rDisplayIcon(IconID@\"Box\")"),
                          dot().callScript);
        EXPECT_EQ(ask(update), KOV_OK);
        EXPECT_TRUE(exFindObject(box));  // the script ran
        EXPECT_FALSE(exFindObject(icon));
        EXPECT_TRUE(object.expired());  // and the screen was updated meanwhile
        exObjectErase(box);
        exUpdateScreen();
    }
}

// A sprite told that it takes or loses the focus may have the piece erase its icon and update the screen:
// the host holds its object until it has answered.
TEST_F(SpriteObjects, ASpriteThatErasesItsIconAsItIsToldOfItsFocusIsHeldUntilItHasAnswered) {
    ASSERT_TRUE(dot_);
    const IconId box = addDisplay("Box", {colorBox(Rect{100, 100, 150, 150}, kGreen)});
    const IconId icon = addSprite("ProbeDot", {10, 10});
    for (const bool takes : {true, false}) {
        SCOPED_TRACE(takes);
        dot() = {};
        exDisplayIcon(icon);
        exUpdateScreen();
        const std::weak_ptr<DisplayObject> object = exFindObject(icon)->weak_from_this();
        if (!takes) {
            ASSERT_TRUE(exSetFocusObject(icon));
        }
        runAtNextEvent("EraseIcon(IconID@\"Dot\")\rDisplayIcon(IconID@\"Box\")");
        exSetFocusObject(takes ? icon : IconId());
        EXPECT_EQ(dot().eventScript[0], 0);  // it ran
        EXPECT_EQ(dot().freedInEvent, 0);
        EXPECT_TRUE(exFindObject(box));
        EXPECT_FALSE(exFindObject(icon));
        EXPECT_TRUE(object.expired());  // and the screen was updated meanwhile
        exSetFocusObject({});
        exObjectErase(box);
        exUpdateScreen();
    }
}

// A movie player's sprite that draws a frame without saying where is painted whole; another is not.
TEST_F(SpriteObjects, AMoviePlayersRedrawPaintsTheWholeSprite) {
    ASSERT_TRUE(dot_);
    const auto ask = reinterpret_cast<SpriteAskHost>(dot_->find("spriteAskHost"));
    ASSERT_TRUE(ask);
    KovDictionary* registration = zorbAssetRegFindName("ProbeDot")->registration.get();
    const auto nameType = [registration](const char* name) {
        registration->vtbl->Set(registration, KOV_DICT_TEXT, name, int32_t(strlen(name) + 1), "symbolString");
        zorbAssetRegStartup();
    };
    const ScopeExit named([&] { nameType("ProbeDot"); });
    for (const char* type : {"ProbeDot", "QuickTimeMedia"}) {
        SCOPED_TRACE(type);
        nameType(type);
        const IconId icon = addSprite(type, {10, 10});
        exDisplayIcon(icon);
        exUpdateScreen();
        ASSERT_TRUE(exFindObject(icon));
        ASSERT_FALSE(screenIsDirty());
        dot() = {};
        dot().quietImage = 1;
        EXPECT_EQ(ask(0), KOV_OK);
        EXPECT_EQ(dot().imageDraws, 1);
        EXPECT_EQ(screenIsDirty(), std::string_view(type) == "QuickTimeMedia");
        exUpdateScreen();
        exObjectErase(icon);
        exUpdateScreen();
    }
}

// A linked sprite reads its media from the file or address that its link names, not from the icon.
TEST_F(SpriteObjects, LinkedMediaComeFromARelativeFileAFileUrlAndTheServer) {
    ASSERT_TRUE(dot_);
    test::LoopbackServer server;
    server.serve("/dot.txt", {.body = "served"});
    play("save " + folder.hostPath("course.c6p"));
    std::filesystem::create_directory(folder.hostPath("media"));
    std::ofstream(folder.hostPath("media/dot.txt")) << "relative";
    std::ofstream(folder.hostPath("far.txt")) << "by file URL";
    struct Case {
        std::string link;
        KovResult result;
        std::string media;
    };
    const Case cases[] = {
        {"media\\dot.txt", KOV_OK, "relative"},
        {":media:dot.txt", KOV_OK, "relative"},
        {"file://" + folder.hostPath("far.txt"), KOV_OK, "by file URL"},
        {server.url("/dot.txt"), KOV_OK, "served"},
        {server.url("/missing.txt"), KOV_E_STREAM_IO, ""},
        // No web address: a scheme that no download reads is taken as a path, whose folder is not here.
        {"ftp://127.0.0.1/dot.txt", KOV_E_NOT_FOUND, ""},
        {"media\\gone.txt", kovErrorToResult(Error::FileNotFound), ""},
    };
    for (const Case& c : cases) {
        const IconId icon = addSprite("ProbeDot", {10, 10});
        SpriteAssetNode* node = nullptr;
        ASSERT_EQ(spriteGetAsset(icon, SpriteNewMedia::Inserted, &node), KOV_OK);
        ASSERT_EQ(node->freeMedia(), KOV_OK);
        ASSERT_EQ(MediaLink(icon, PropertyTag::MediaFile).storeText(exprQuoteString(c.link)), Error::None);
        ASSERT_EQ(iconSetMediaLinked(icon, true), Error::None);
        EXPECT_EQ(node->loadMedia(), c.result) << c.link;
        if (c.result != KOV_OK) continue;
        const Result<Bytes, KovResult> media = kovSaveAssetMedia(node->asset());
        ASSERT_TRUE(media) << c.link;
        EXPECT_EQ(asText(*media), c.media) << c.link;
    }
    EXPECT_EQ(server.requests("/dot.txt"), 1);
}

// Through a file specification of its own the asset links its media to a file: the path is kept relative to
// the course's folder, given back whole, and the media load from the file or address. A link that cannot be
// stored, or whose media cannot be read, leaves the icon's linked mark and its link as they were.
TEST_F(SpriteObjects, TheAssetLinksItsMediaToAFileThroughAFileSpecification) {
    ASSERT_TRUE(dot_);
    play("save " + folder.hostPath("course.c6p"));
    std::filesystem::create_directory(folder.hostPath("media"));
    std::ofstream(folder.hostPath("media/dot.txt")) << "from a file";
    const std::string path = fileRefFromHost(folder.hostPath("media/dot.txt")).path;
    const auto linkFile = reinterpret_cast<SpriteLinkFile>(dot_->find("spriteLinkFile"));
    const auto linkedFile = reinterpret_cast<SpriteLinkedFile>(dot_->find("spriteLinkedFile"));
    ASSERT_TRUE(linkFile && linkedFile);
    const auto newest = [&](IconId icon) {
        SpriteAssetNode* node = nullptr;
        EXPECT_EQ(spriteGetAsset(icon, SpriteNewMedia::Inserted, &node), KOV_OK);
        return node;
    };

    const IconId linked = addSprite("ProbeDot", {10, 10});
    SpriteAssetNode* node = newest(linked);
    ASSERT_TRUE(node);
    ASSERT_EQ(linkFile(path.c_str()), KOV_OK);
    EXPECT_TRUE(iconHasMediaLink(linked));
    EXPECT_EQ(MediaLink(linked, PropertyTag::MediaFile).pathText(), ".\\media\\dot.txt");
    EXPECT_EQ(asText(kovSaveAssetMedia(node->asset()).valueOr(Bytes())), "from a file");
    char text[KOV_FILE_SPEC_MAX_TEXT] = {};
    int32_t kind = 0;
    ASSERT_EQ(linkedFile(text, sizeof text, &kind), KOV_OK);
    EXPECT_EQ(std::string(text), path);
    EXPECT_EQ(kind, KOV_FILE_SPEC_PATH);

    // An address is kept as it is, and the media come from there. The new link is a change to save.
    test::LoopbackServer server;
    server.serve("/dot.txt", {.body = "served"});
    const std::string url = server.url("/dot.txt");
    fileSetModified(kCourseFile, false);
    ASSERT_EQ(linkFile(url.c_str()), KOV_OK);
    EXPECT_TRUE(fileIsModified(kCourseFile));
    EXPECT_EQ(asText(kovSaveAssetMedia(node->asset()).valueOr(Bytes())), "served");
    ASSERT_EQ(linkedFile(text, sizeof text, &kind), KOV_OK);
    EXPECT_EQ(std::string(text), url);
    EXPECT_EQ(kind, KOV_FILE_SPEC_URL);

    // A file whose media cannot be read there leaves the linked icon with the link it had, and its media.
    fileSetModified(kCourseFile, false);
    EXPECT_EQ(linkFile(fileRefFromHost(folder.hostPath("media/gone.txt")).path.c_str()), KOV_E_NOT_FOUND);
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_TRUE(iconHasMediaLink(linked));
    EXPECT_EQ(MediaLink(linked, PropertyTag::MediaFile).pathText(), url);
    EXPECT_EQ(asText(kovSaveAssetMedia(node->asset()).valueOr(Bytes())), "served");

    const std::string tooLong(KOV_FILE_SPEC_MAX_TEXT, 'a');
    fileSetModified(kCourseFile, false);
    EXPECT_NE(linkFile(tooLong.c_str()), KOV_OK);
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_TRUE(iconHasMediaLink(linked));
    EXPECT_EQ(MediaLink(linked, PropertyTag::MediaFile).pathText(), url);
    const IconId unlinked = addSprite("ProbeDot", {10, 10});
    ASSERT_TRUE(newest(unlinked));
    EXPECT_NE(linkFile(tooLong.c_str()), KOV_OK);
    EXPECT_FALSE(iconHasMediaLink(unlinked));
    EXPECT_FALSE(MediaLink(unlinked, PropertyTag::MediaFile).exists());
}

// The asset's expressions live in its icon: compiled with their faults pointed out, read back as text and
// as values, and followed while their variables change.
TEST_F(SpriteObjects, TheAssetKeepsExpressionsInItsIconAndHearsWhenTrackedOnesChange) {
    ASSERT_TRUE(dot_);
    play("var n\ncalc\nn := 4\n.");
    const IconId icon = addSprite("ProbeDot", {10, 10});
    exDisplayIcon(icon);
    const auto iconOf = reinterpret_cast<SpriteAssetIcon>(dot_->find("spriteAssetIcon"));
    ASSERT_TRUE(iconOf);
    KovPtr<KovAssetIcon> expressions(iconOf());
    ASSERT_TRUE(expressions);
    KovAssetIcon* raw = expressions.get();

    // What the asset stores in its icon is a change to save; storing the same again is none.
    int32_t start = -1, end = -1, length = 0;
    fileSetModified(kCourseFile, false);
    EXPECT_EQ(raw->vtbl->SetExpression(raw, "n + 1", 1, 0, 0, &start, &end), KOV_OK);
    EXPECT_TRUE(fileIsModified(kCourseFile));
    fileSetModified(kCourseFile, false);
    EXPECT_EQ(raw->vtbl->SetExpression(raw, "n + 1", 1, 0, 0, &start, &end), KOV_OK);
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_EQ(raw->vtbl->SetExpression(raw, "3", 2, 0, 0, &start, &end), KOV_OK);
    const KovResult fault = raw->vtbl->SetExpression(raw, "n + (", 3, 0, 0, &start, &end);
    EXPECT_GE(uint32_t(fault), uint32_t(KOV_E_CALC_FIRST));
    EXPECT_LE(uint32_t(fault), 0x80041391u);
    EXPECT_GE(end, start);
    // The compile option says that the text is a calculation's, which may call what only calculations may.
    EXPECT_EQ(raw->vtbl->SetExpression(raw, "Quit(0)", 6, 0, 0, &start, &end),
              kovCalcErrorToResult(int(ExprError::FunctionOnlyInCalculation)));
    EXPECT_EQ(raw->vtbl->SetExpression(raw, "Quit(0)", 6, KOV_EXPRESSION_OF_CALCULATION, 0, &start, &end),
              KOV_OK);
    EXPECT_EQ(raw->vtbl->GetExpressionLength(raw, 1, &length), KOV_OK);
    EXPECT_EQ(length, 5);
    char cut[5];
    EXPECT_EQ(raw->vtbl->GetExpressionText(raw, 1, cut, sizeof cut), KOV_E_TEXT_CUT);
    EXPECT_EQ(std::string(cut), "n + ");
    {
        // A cut text ends before a double-byte character that would not fit whole.
        setDoubleByteMode(true);
        const ScopeExit singleByte([] { setDoubleByteMode(false); });
        EXPECT_EQ(raw->vtbl->SetExpression(raw, "\"\x82\xA0\x82\xA2\"", 5, 0, 0, &start, &end), KOV_OK);
        EXPECT_EQ(raw->vtbl->GetExpressionText(raw, 5, cut, sizeof cut), KOV_E_TEXT_CUT);
        EXPECT_EQ(std::string(cut), "\"\x82\xA0");
    }
    for (const int32_t outside : {0, 101})
        EXPECT_EQ(raw->vtbl->GetExpressionText(raw, outside, cut, 5), KOV_E_BAD_ARGUMENT);
    {
        // A buffer that cannot be zero-filled as far as its size says is refused, where the program fell.
        const GuardedPages pages(2);
        ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
        for (char* buffer : {pages.page(0), pages.page(1), pages.endOf(0, 2)})
            EXPECT_EQ(raw->vtbl->GetExpressionText(raw, 1, buffer, 16), KOV_E_BAD_ARGUMENT);
    }
    {
        // A text, or a tracked value, that leads nowhere readable or runs into memory that cannot be read is
        // refused, and the expression kept, where the program fell.
        const GuardedPages pages(2);
        ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
        std::memset(pages.page(0), '7', pages.size());
        for (const char* text : {pages.page(1), pages.page(0)})
            EXPECT_EQ(raw->vtbl->SetExpression(raw, text, 1, 0, 0, &start, &end), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(raw->vtbl->GetExpressionLength(raw, 1, &length), KOV_OK);
        EXPECT_EQ(length, 5);
        EXPECT_EQ(raw->vtbl->TrackExpression(
                      raw, 1, reinterpret_cast<const KovValue*>(pages.endOf(0, sizeof(KovValue) / 2))),
                  KOV_E_BAD_ARGUMENT);
        raw->vtbl->UntrackExpression(raw, 1);
    }
    EXPECT_EQ(raw->vtbl->GetExpressionLength(raw, 3, &length), KOV_E_NO_TEXT);
    KovValue value{};
    ASSERT_EQ(raw->vtbl->GetExpressionValue(raw, 1, &value), KOV_OK);
    EXPECT_EQ(value.type, KOV_VALUE_INTEGER);
    EXPECT_EQ(value.payload, 5);
    {
        // Out arguments that lead nowhere writable are refused, and a value made for one is let go, where
        // the program fell.
        static const int32_t kReadOnly = 0;
        static const KovValue kReadOnlyValue{};
        int32_t* const readOnly = const_cast<int32_t*>(&kReadOnly);
        int32_t* const unmapped = reinterpret_cast<int32_t*>(uintptr_t(16));
        for (int32_t* out : {readOnly, unmapped}) {
            EXPECT_EQ(raw->vtbl->GetIconId(raw, out), KOV_E_BAD_ARGUMENT);
            EXPECT_EQ(raw->vtbl->GetExpressionLength(raw, 1, out), KOV_E_BAD_ARGUMENT);
            EXPECT_EQ(raw->vtbl->SetExpression(raw, "n + (", 3, 0, 0, out, &end), KOV_E_BAD_ARGUMENT);
            EXPECT_EQ(raw->vtbl->SetExpression(raw, "n + (", 3, 0, 0, &start, out), KOV_E_BAD_ARGUMENT);
        }
        EXPECT_EQ(raw->vtbl->GetExpressionValue(raw, 1, const_cast<KovValue*>(&kReadOnlyValue)),
                  KOV_E_BAD_ARGUMENT);
        ASSERT_EQ(raw->vtbl->SetExpression(raw, "\"text\"", 8, 0, 0, &start, &end), KOV_OK);
        const GuardedPages pages(2);
        ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
        // A value whose place runs into a page that cannot be written is refused before it is made.
        EXPECT_EQ(raw->vtbl->GetExpressionValue(
                      raw, 8, reinterpret_cast<KovValue*>(pages.endOf(0, sizeof(KovValue) / 2))),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(raw->vtbl->DeleteExpression(raw, 8), KOV_OK);
    }

    // Only what depends on something can be followed; the rest is refused, not reported as followed.
    EXPECT_EQ(raw->vtbl->TrackExpression(raw, 2, nullptr), KOV_E_WRONG_STATE);
    EXPECT_EQ(raw->vtbl->TrackExpression(raw, 4, nullptr), KOV_E_WRONG_STATE);
    ASSERT_EQ(raw->vtbl->TrackExpression(raw, 1, nullptr), KOV_OK);
    dot().noticeCode = 0;
    play("calc\nn := 9\n.");
    exTrackUpdate();
    EXPECT_EQ(dot().noticeCode, 0x10001);
    EXPECT_EQ(dot().noticeN, 1);
    EXPECT_EQ(dot().noticeValue, 10);
    fileSetModified(kCourseFile, false);
    EXPECT_EQ(raw->vtbl->DeleteExpression(raw, 1), KOV_OK);
    EXPECT_TRUE(fileIsModified(kCourseFile));
    EXPECT_EQ(raw->vtbl->GetExpressionLength(raw, 1, &length), KOV_E_NO_TEXT);
    {
        // The text has the author's separators, and the code stored is the code compiled from it.
        setRegionalFormats({.decimal = ",", .list = ";"});
        intlInit();
        const ScopeExit plain([] {
            setRegionalFormats({});
            intlInit();
        });
        ASSERT_EQ(raw->vtbl->SetExpression(raw, "Max(2,5; n) + 0,5", 7, 0, 0, &start, &end), KOV_OK);
        char text[32] = {};
        EXPECT_EQ(raw->vtbl->GetExpressionText(raw, 7, text, sizeof text), KOV_OK);
        EXPECT_EQ(std::string(text), "Max(2,5; n) + 0,5");
        KovValue real{};
        ASSERT_EQ(raw->vtbl->GetExpressionValue(raw, 7, &real), KOV_OK);
        ASSERT_EQ(real.type, KOV_VALUE_FLOAT);
        EXPECT_EQ(*reinterpret_cast<const double*>(real.payload), 9.5);
        kovValueRelease(real);
        ASSERT_EQ(raw->vtbl->TrackExpression(raw, 7, nullptr), KOV_OK);
    }

    // An expression that cannot be stored is told to the author when the plug-in asked interactively.
    AssetExpressionHooks& hooks = assetExpressionHooks();
    const auto store = hooks.store;
    hooks.store = [](IconId, PropertyTag, ByteView) { return Error::OutOfMemory; };
    AlertRecorder alerts;
    EXPECT_EQ(raw->vtbl->SetExpression(raw, "1", 5, 0, 0, &start, &end), KOV_E_OUT_OF_MEMORY);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(raw->vtbl->SetExpression(raw, "1", 5, 0, 1, &start, &end), KOV_E_OUT_OF_MEMORY);
    hooks.store = store;
    EXPECT_EQ(alerts.lastText(), "There is not enough memory available to save your changes.");
}

TEST_F(SpriteObjects, TheAssetReadsALinkedAddressAndCanBeTakenOffItsLink) {
    ASSERT_TRUE(dot_);
    test::LoopbackServer server;
    server.serve("/dot.txt", {.body = "served"});
    const IconId icon = addSprite("ProbeDot", {10, 10});
    SpriteAssetNode* node = nullptr;
    ASSERT_EQ(spriteGetAsset(icon, SpriteNewMedia::Inserted, &node), KOV_OK);
    const auto linkOf = reinterpret_cast<SpriteMediaLink>(dot_->find("spriteMediaLink"));
    ASSERT_TRUE(linkOf);
    KovPtr<KovAssetMediaLink> link(linkOf());
    ASSERT_TRUE(link);
    KovAssetMediaLink* raw = link.get();
    KovStream* stream = nullptr;
    EXPECT_EQ(raw->vtbl->IsLinked(raw), 0);
    EXPECT_EQ(raw->vtbl->OpenLinkedStream(raw, &stream), KOV_E_BAD_ARGUMENT);

    ASSERT_EQ(MediaLink(icon, PropertyTag::MediaFile).storeText(exprQuoteString(server.url("/dot.txt"))),
              Error::None);
    ASSERT_EQ(raw->vtbl->SetLinked(raw, 1), KOV_OK);
    EXPECT_EQ(raw->vtbl->IsLinked(raw), 1);
    ASSERT_EQ(raw->vtbl->OpenLinkedStream(raw, &stream), KOV_OK);
    KovPtr<KovStream> opened(stream);
    uint32_t length = 0;
    ASSERT_EQ(stream->vtbl->Open(stream, 0, 0), KOV_OK);
    EXPECT_EQ(stream->vtbl->Length(stream, &length), KOV_OK);
    EXPECT_EQ(length, 6u);
    // An out argument that leads nowhere writable gets no stream, and the one made for it is let go.
    static KovStream* const kReadOnly = nullptr;
    const int32_t live = kovLiveInterfaces();
    EXPECT_EQ(raw->vtbl->OpenLinkedStream(raw, const_cast<KovStream**>(&kReadOnly)), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(raw->vtbl->OpenLinkedStream(raw, reinterpret_cast<KovStream**>(uintptr_t(16))),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(kovLiveInterfaces(), live);

    // An address that the author's expression makes longer than a file specification holds is not set into
    // one, as a path of that length is not.
    struct RecordingSpec {
        KovFileSpec spec;
        std::optional<std::string> given;
    };
    KovFileSpecVtbl methods{};
    methods.SetText = [](KovFileSpec* self, const char* text, int32_t, intptr_t, intptr_t) {
        reinterpret_cast<RecordingSpec*>(self)->given = text;
        return KOV_OK;
    };
    RecordingSpec spec{{&methods}, std::nullopt};
    ASSERT_EQ(raw->vtbl->GetLinkedFile(raw, &spec.spec), KOV_OK);
    EXPECT_EQ(spec.given, server.url("/dot.txt"));
    const std::string longUrl = server.url("/dot.txt?") + std::string(KOV_FILE_SPEC_MAX_TEXT, 'q');
    ASSERT_EQ(MediaLink(icon, PropertyTag::MediaFile).storeText(exprQuoteString(longUrl)), Error::None);
    spec.given.reset();
    EXPECT_EQ(raw->vtbl->GetLinkedFile(raw, &spec.spec), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(spec.given, std::nullopt);
    ASSERT_EQ(MediaLink(icon, PropertyTag::MediaFile).storeText(exprQuoteString(server.url("/dot.txt"))),
              Error::None);

    // Taken off the link, the asset keeps the media it read from there last, and the course is to be saved
    // with them as the icon's own.
    fileSetModified(kCourseFile, false);
    ASSERT_EQ(raw->vtbl->SetLinked(raw, 0), KOV_OK);
    EXPECT_TRUE(fileIsModified(kCourseFile));
    EXPECT_EQ(raw->vtbl->IsLinked(raw), 0);
    EXPECT_EQ(asText(kovSaveAssetMedia(node->asset()).valueOr(Bytes())), "served");
    EXPECT_TRUE(spriteSaveAll().empty());
    EXPECT_EQ(asText(rmCopyRecord(iconContentRecord(icon)).valueOr({})), "served");

    EXPECT_EQ(raw->vtbl->GetFlag14(raw), 0);
    EXPECT_EQ(raw->vtbl->SetFlag14(raw, 1), KOV_OK);
    EXPECT_EQ(raw->vtbl->GetFlag14(raw), 1);
}

// Beside the objects on the screen, a saved run keeps what every loaded asset keeps of its media through its
// media interface, and gives it back there; an entry that points outside the saved media is passed over, and
// an asset without that interface keeps nothing.
TEST_F(SpriteObjects, ASavedRunKeepsWhatEachLoadedAssetKeepsOfItsMedia) {
    ASSERT_TRUE(dot_);
    ASSERT_EQ(exStateFileOpen(std::nullopt), Error::None);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    SpriteAssetNode* node = nullptr;
    ASSERT_EQ(spriteGetAsset(icon, SpriteNewMedia::Inserted, &node), KOV_OK);
    ASSERT_EQ(kovLoadAssetMedia(node->asset(), asBytes("kept")), KOV_OK);
    const auto mediaNow = [&] {
        return std::string(asText(kovSaveAssetMedia(node->asset()).valueOr(Bytes())));
    };

    RuntimeModule& sprites = exModSprites();
    ByteWriter descriptor;
    ASSERT_EQ(sprites.save(descriptor), Error::None);
    const Bytes saved = descriptor.take();
    ASSERT_EQ(saved.size(), sprites.descriptorSize());
    ASSERT_EQ(kovLoadAssetMedia(node->asset(), asBytes("changed")), KOV_OK);
    ByteReader in(saved);
    dot().persistReads = 0;
    ASSERT_EQ(sprites.restore(in), Error::None);
    EXPECT_EQ(mediaNow(), "kept");
    EXPECT_EQ(dot().persistReads, 1);

    StateSlot table = StateSlot(ByteReader(saved).u16());
    ByteWriter damaged;
    damaged.i16(int16_t(icon.number())).i32(0).i16(0).i32(1000);
    ASSERT_EQ(exSlotStore(table, damaged.take()), Error::None);
    ASSERT_EQ(kovLoadAssetMedia(node->asset(), asBytes("changed")), KOV_OK);
    ByteReader again(saved);
    EXPECT_EQ(sprites.restore(again), Error::None);
    EXPECT_EQ(mediaNow(), "changed");

    // Media whose size the plug-in cannot tell beforehand are kept all the same.
    dot().unsizedMedia = 1;
    ASSERT_EQ(kovLoadAssetMedia(node->asset(), asBytes("unsized")), KOV_OK);
    ByteWriter unsized;
    ASSERT_EQ(sprites.save(unsized), Error::None);
    const Bytes unsizedSaved = unsized.take();
    ASSERT_EQ(kovLoadAssetMedia(node->asset(), asBytes("changed")), KOV_OK);
    ByteReader unsizedIn(unsizedSaved);
    EXPECT_EQ(sprites.restore(unsizedIn), Error::None);
    EXPECT_EQ(mediaNow(), "unsized");

    dot().noPersist = 1;
    const auto restoreDot = ScopeExit([&] { dot().noPersist = 0; });
    ByteWriter nothing;
    ASSERT_EQ(sprites.save(nothing), Error::None);
    const Bytes nothingSaved = nothing.take();
    EXPECT_EQ(exSlotGet(StateSlot(ByteReader(nothingSaved).skip(2).u16())).valueOr({}), Bytes());
    ASSERT_EQ(kovLoadAssetMedia(node->asset(), asBytes("changed")), KOV_OK);
    ByteReader nothingIn(nothingSaved);
    EXPECT_EQ(sprites.restore(nothingIn), Error::None);
    EXPECT_EQ(mediaNow(), "changed");

    dot().noPersist = 0;
    {
        // An asset that cannot say what it keeps fails the save, rather than leaving its media out.
        dot().failMediaWrite = 1;
        const ScopeExit writes([&] { dot().failMediaWrite = 0; });
        ByteWriter failing;
        EXPECT_EQ(sprites.save(failing), kovResultToError(KOV_E_STREAM_IO));
    }
    sprites.stop();
}

// The saved run lists the loaded assets by their icons, whichever was loaded first.
TEST_F(SpriteObjects, ASavedRunListsTheLoadedAssetsByTheirIcons) {
    ASSERT_TRUE(dot_);
    ASSERT_EQ(exStateFileOpen(std::nullopt), Error::None);
    const IconId first = addSprite("ProbeDot", {10, 10});
    const IconId second = addSprite("ProbeDot", {10, 10});
    ASSERT_LT(first.number(), second.number());
    SpriteAssetNode* node = nullptr;
    ASSERT_EQ(spriteGetAsset(second, SpriteNewMedia::Inserted, &node), KOV_OK);
    ASSERT_EQ(spriteGetAsset(first, SpriteNewMedia::Inserted, &node), KOV_OK);
    RuntimeModule& sprites = exModSprites();
    ByteWriter descriptor;
    ASSERT_EQ(sprites.save(descriptor), Error::None);
    const Bytes saved = descriptor.take();
    const Bytes table = exSlotGet(StateSlot(ByteReader(saved).u16())).valueOr({});
    ByteReader entries(table);
    std::vector<int32_t> icons;
    for (int n = 0; n < 2; ++n) icons.push_back(entries.i16()), entries.skip(4);
    EXPECT_EQ(icons, (std::vector<int32_t>{first.number(), second.number()}));
    sprites.stop();
}

TEST_F(SpriteObjects, MediaThePlugInChangedAreSavedWithTheCourseAndAtTheRunsEnd) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    play("restart");
    ASSERT_TRUE(exFindObject(icon));
    const auto stored = [icon] {
        return std::string(asText(rmCopyRecord(iconContentRecord(icon)).valueOr({})));
    };
    EXPECT_EQ(stored(), "dot");

    play("eval CallIcon(@\"Dot\", #relabel, 5)");
    ASSERT_EQ(fileFlushForSave(kCourseFile), Error::None);
    EXPECT_EQ(stored(), "dot5");

    play("eval CallIcon(@\"Dot\", #relabel, 7)");
    exEndRun();
    EXPECT_EQ(stored(), "dot7");
    EXPECT_EQ(spriteTableCount(), 0u);
    EXPECT_EQ(dot().assets, 0);
    EXPECT_EQ(dot().instances, 0);
}

TEST_F(SpriteObjects, ARestartedRunLoadsItsSpritesAnewWithTheMediaTheLastRunChanged) {
    ASSERT_TRUE(dot_);
    const IconId icon = addSprite("ProbeDot", {10, 10});
    play("restart");
    const std::string radius = play("eval CallIcon(@\"Dot\", #grow, 0)");
    EXPECT_NE(play("eval CallIcon(@\"Dot\", #grow, 5)"), radius);
    play("eval CallIcon(@\"Dot\", #relabel, 3)");
    play("restart");
    EXPECT_EQ(std::string(asText(rmCopyRecord(iconContentRecord(icon)).valueOr({}))), "dot3");
    EXPECT_EQ(play("eval CallIcon(@\"Dot\", #grow, 0)"), radius);
    EXPECT_EQ(dot().assets, 1);
    EXPECT_EQ(dot().instances, 1);
}

TEST_F(SpriteObjects, ASpriteIconRemovedDuringARunLetsItsAssetGo) {
    ASSERT_TRUE(dot_);
    const IconId kept = addSprite("ProbeDot", {10, 10});
    const IconId removed = addSprite("ProbeDot", {100, 10});
    play("restart");
    exDisplayIcon(removed);
    ASSERT_TRUE(exFindObject(kept));
    ASSERT_TRUE(exFindObject(removed));
    ASSERT_EQ(dot().assets, 2);
    exBroadcastEvent({.kind = AuthoringChange::Kind::IconsRemoved, .removed = {removed}});
    EXPECT_FALSE(exObjectExists(removed));
    EXPECT_FALSE(spriteTableFind(removed));
    EXPECT_TRUE(spriteTableFind(kept));
    EXPECT_EQ(dot().assets, 1);
    EXPECT_EQ(dot().instances, 1);
}

TEST_F(SpriteObjects, AnUnregisteredTypeShowsNothingAndTheFlowGoesOn) {
    const IconId icon = addSprite("NoSuchSprite", {10, 10});
    EXPECT_EQ(exDisplayIcon(icon), 0);
    EXPECT_FALSE(exObjectExists(icon));
}

TEST_F(SpriteObjects, ASpriteThatRefusesItsCallbackStillShowsAndTheAuthorIsTold) {
    ASSERT_TRUE(dot_);
    AlertRecorder alerts;
    const IconId icon = addSprite("ProbeDot", {10, 10});
    dot().refusesHost = 1;
    const ScopeExit acceptsAgain([this] { dot().refusesHost = 0; });
    exDisplayIcon(icon);
    EXPECT_TRUE(exObjectExists(icon));
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::CannotDisplayIcon});
}

}  // namespace
}  // namespace loom
