#include "../../plugins/sprite/sprite_state.h"
#include "components/events/event_senders.h"
#include "components/events/plugin_events.h"
#include "components/sprites/sprite_assets.h"
#include "drive/flowline_builder.h"
#include "engine/objects/runtime_object.h"
#include "lang/functions/function_table.h"
#include "lang/values/lists.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/references/back_references.h"
#include "support/presentation_test.h"

namespace loom {
namespace {

// The test sprite "ProbeDot" in the program's plug-in folder posts "clicked" (v, h) when the mouse goes
// up on it, and offers its authors "clicked" but not "hidden".
class SpriteEvents : public PresentationTest {
protected:
    SpriteEvents() {
        play("menu Window/Presentation");
        Result<SharedLibrary> module =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeDot.z32");
        if (module) dot_ = std::move(*module);
        play("build\n  interaction Ask\n    mark Clicked on=event flow=exit\n  mark After\n.");
        sprite_ = iconCreate(kCourseFile, IconType::Sprite, "Dot");
        iconLinkFirst(sprite_, topIcon(kCourseFile));
        (void)iconPropSetString(sprite_, PropertyTag::SpriteType, "ProbeDot");
        (void)iconPropSetPoint(sprite_, PropertyTag::DisplayPosition, {10, 10});
        // As inserted: a Sprite icon whose asset was never made would stop the run in its dialog.
        iconSetInfo(sprite_, sel::kSpriteAssetCreated, true);
    }

    SpriteState& dot() { return *static_cast<SpriteState*>(dot_->find("spriteState")); }

    /// Runs to the interaction and clicks the middle of the dot.
    void clickTheDot() {
        play("restart\nposition\nexpect Ask");
        DisplayObject* object = exFindObject(sprite_);
        ASSERT_TRUE(object);
        dot().posts = 0;
        object->mouseDown({.point = {30, 30}});
        object->mouseUp({.point = {30, 30}});
        EXPECT_EQ(dot().posts, 1);
        EXPECT_EQ(dot().lastPost, KOV_OK);
    }

    std::optional<SharedLibrary> dot_;
    IconId sprite_;
};

TEST_F(SpriteEvents, TheSpriteIconsOfTheCourseComeFirstAmongTheSenders) {
    ASSERT_TRUE(dot_);
    const std::vector<EventSender> senders = zevSenders(kCourseFile);
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders[0].name, "Icon Dot");
    EXPECT_EQ(senders[0].icon, sprite_);
    ASSERT_EQ(senders[0].events.size(), 2u);
    const std::vector<const ZorbMethod*> offered = zevOfferedEvents(senders[0]);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]->name, "clicked");
    EXPECT_EQ(offered[0]->description, "clicked(v, h) -- the dot was clicked");

    // Awaiting it makes the response one of the Sprite icon's referrers.
    const IconId response = iconTitled("Clicked");
    std::vector<Value> awaitIt = {12, 6, int32_t(response.bits()), 0, 0, 1};
    sysfnCall(IconId(), SysFn::BackDoor, awaitIt);
    EXPECT_TRUE(AwaitedEvents::of(response).awaits(senders[0], "clicked"));
    EXPECT_EQ(bkrefReferrers(IconReference::toIcon(sprite_)), std::vector<IconId>{response});
}

// Listing the senders gives no icon new media that its plug-in might ask the author for.
TEST_F(SpriteEvents, ASpriteIconWhoseAssetWasNeverMadeIsListedWithoutMakingIt) {
    ASSERT_TRUE(dot_);
    const IconId fresh = iconCreate(kCourseFile, IconType::Sprite, "Fresh");
    iconLinkAfter(fresh, sprite_);
    (void)iconPropSetString(fresh, PropertyTag::SpriteType, "ProbeDot");
    dot().newMedia = -1;
    const std::vector<EventSender> senders = zevSenders(kCourseFile);
    ASSERT_GE(senders.size(), 2u);
    EXPECT_EQ(senders[1].name, "Icon Fresh");
    EXPECT_FALSE(iconGetInfo(fresh, sel::kSpriteAssetCreated));
    EXPECT_EQ(spriteTableFind(fresh), nullptr);
    EXPECT_EQ(dot().newMedia, -1);
}

// One whose sender's method table ends after the routines of every interface is listed without events;
// before, the program called its empty slots and fell.
TEST_F(SpriteEvents, ASenderWithAShortMethodTableIsListedWithoutEvents) {
    ASSERT_TRUE(dot_);
    const IconId fresh = iconCreate(kCourseFile, IconType::Sprite, "Fresh");
    iconLinkAfter(fresh, sprite_);
    (void)iconPropSetString(fresh, PropertyTag::SpriteType, "ProbeDot");
    dot().shortSender = 1;
    const std::vector<EventSender> senders = zevSenders(kCourseFile);
    dot().shortSender = 0;
    ASSERT_GE(senders.size(), 2u);
    EXPECT_EQ(senders[1].name, "Icon Fresh");
    EXPECT_TRUE(senders[1].events.empty());
}

TEST_F(SpriteEvents, AResponseAwaitsASpritesEventByItsIconOrByItsSendersName) {
    ASSERT_TRUE(dot_);
    const IconId response = iconTitled("Clicked");
    const EventSender byIcon{.name = "Icon Dot", .icon = sprite_};
    const EventSender byName{.name = "Zorb ProbeDot"};
    const EventSender otherSprite{.name = "Icon Other", .icon = sprite_.withNumber(sprite_.number() + 1)};
    for (const EventSender* sender : {&byIcon, &byName}) {
        AwaitedEvents awaited;
        awaited.set(otherSprite, "clicked", true);
        awaited.set(*sender, "CLICKED", true);
        ASSERT_TRUE(awaited.storeIn(response));
        clickTheDot();
        play("wait 100\nposition\nexpect the end");
        EXPECT_EQ(valueOf("trace"), "Clicked After") << sender->name;
        const std::string matched = valueOf("eval EventLastMatched@\"Clicked\"");
        EXPECT_NE(matched.find("#v:30"), std::string::npos) << matched;
        EXPECT_NE(matched.find("#__SenderZorbName:\"Zorb ProbeDot\""), std::string::npos) << matched;
    }
}

TEST_F(SpriteEvents, ASpriteOfAnotherIconDoesNotMatch) {
    ASSERT_TRUE(dot_);
    AwaitedEvents awaited;
    awaited.set({.name = "Icon Other", .icon = sprite_.withNumber(sprite_.number() + 1)}, "clicked", true);
    awaited.set({.name = "Zorb Gadget"}, "clicked", true);
    ASSERT_TRUE(awaited.storeIn(iconTitled("Clicked")));
    clickTheDot();
    play("wait 100\nposition\nexpect Ask");
    EXPECT_EQ(zevEventQueue().object()->count(), 0);
}

}  // namespace
}  // namespace loom
