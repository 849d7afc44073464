#include "engine/executors/sprite_object.h"

#include "../../plugins/sprite/sprite_state.h"
#include "engine/executors/display_icon.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/object_focus.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_properties.h"
#include "support/presentation_test.h"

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

TEST_F(SpriteObjects, MouseKeyAndStepEventsReachTheSprite) {
    ASSERT_TRUE(dot_);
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
    // A key that goes down is told with the sprite's own character and key code.
    for (const auto& [key, character, code] :
         {std::tuple{37u, 28, 123}, std::tuple{114u, 16, 99}, std::tuple{65u, 65, 0}}) {
        object->keyInput(ObjectKey::Down, key);
        EXPECT_EQ(dot().lastCharacter, character) << key;
        EXPECT_EQ(dot().lastKeyCode, code) << key;
    }
    object->animate(true);
    exObjectErase(icon);
    const std::vector<int32_t> kinds(dot().eventKinds, dot().eventKinds + dot().events);
    EXPECT_EQ(kinds, (std::vector<int32_t>{KOV_SPRITE_MOUSE_DOWN, KOV_SPRITE_FOCUS_IN,
                                           KOV_SPRITE_MOUSE_UP_OUTSIDE, KOV_SPRITE_KEY_CHAR,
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

    const int32_t reads = dot().mediaReads;
    const int32_t live = dot().instances;
    {
        const DisplayObjectPtr resumed = exMakeBlankObject(ObjectKind::Sprite);
        ASSERT_TRUE(resumed);
        ByteReader in(saved);
        ASSERT_EQ(resumed->restoreState(in, icon), Error::None);
        EXPECT_EQ(dot().mediaReads, reads + 1);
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
}

TEST_F(SpriteObjects, AnUnregisteredTypeShowsNothingAndTheFlowGoesOn) {
    const IconId icon = addSprite("NoSuchSprite", {10, 10});
    EXPECT_EQ(exDisplayIcon(icon), 0);
    EXPECT_FALSE(exObjectExists(icon));
}

}  // namespace
}  // namespace loom
