// The functions of Sprite icons, on the test sprite "ProbeDot" of the build tree's plug-in folder.

#include <functional>
#include <optional>
#include <stdexcept>

#include "../plugins/sprite/sprite_state.h"
#include "components/host/asset_properties.h"
#include "components/media/media_link.h"
#include "components/sprites/sprite_assets.h"
#include "components/values/kov_values.h"
#include "core/text/strings.h"
#include "engine/executors/display_icon.h"
#include "engine/executors/sprite_media_state.h"
#include "engine/state/state_file.h"
#include "engine/state/state_slots.h"
#include "lang/code/source_text.h"
#include "platform/base/scope.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "support/presentation_test.h"

namespace loom {
namespace {

class SpriteFunctions : public PresentationTest {
protected:
    SpriteFunctions() {
        play("menu Window/Presentation");
        const IconId dot = TestCourse::add(IconType::Sprite, "Dot");
        (void)iconPropSetString(dot, PropertyTag::SpriteType, "ProbeDot");
        (void)iconPropSetPoint(dot, PropertyTag::DisplayPosition, {10, 10});
        const IconId hidden = TestCourse::add(IconType::Sprite, "Hidden");
        (void)iconPropSetString(hidden, PropertyTag::SpriteType, "ProbeDot");
        exDisplayIcon(dot);
        addDisplay("Plain", {});
    }

    /// The probe sprite's state, in its module held loaded for the test.
    SpriteState& dotState() {
        Result<SharedLibrary> loaded =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeDot.z32");
        if (!loaded) throw std::runtime_error("the probe sprite's module did not load");
        dotModule_.emplace(std::move(*loaded));
        return *static_cast<SpriteState*>(dotModule_->find("spriteState"));
    }

private:
    std::optional<SharedLibrary> dotModule_;
};

TEST_F(SpriteFunctions, TheFunctionsReachTheSpriteAndItsAsset) {
    const struct {
        const char* call;
        const char* result;
    } steps[] = {
        {"GetSpriteProperty(@\"Dot\", #radius)", "20"},
        {"SetSpriteProperty(@\"Dot\", #radius, 30)", "1"},
        {"GetSpriteProperty(@\"Dot\", #radius)", "30"},
        {"SetSpriteProperty(@\"Dot\", #radius, 5000)", "0"},  // refused by the sprite
        {"SetSpriteProperty(@\"Dot\", #noSuchProperty, 1)", "0"},
        {"GetSpriteProperty(@\"Dot\", #noSuchProperty)", ""},
        {"SetSpriteProperty(@\"Plain\", #radius, 1)", "0"},
        {"SetSpriteProperty(@\"Hidden\", #radius, 1)", "0"},  // not shown: no sprite
        {"GetSpriteProperty(@\"Hidden\", #radius)", ""},
        {"CallSprite(@\"Dot\", #pulse)", "1"},  // the empty value for the sprite itself
        {"CallSprite(@\"Dot\", #pulse, 4, 5)", "3"},
        {"CallSprite(@\"Hidden\", #pulse)", ""},
        {"CallIcon(@\"Hidden\", #grow, 2)", "22"},  // the asset is made for the call
        {"CallIcon(@\"Dot\", #noSuchMethod)", ""},
        {"GetIconProperty(@\"Hidden\", #radius)", "22"},
        {"SetIconProperty(@\"Hidden\", #radius, 40)", "1"},
        {"GetIconProperty(@\"Hidden\", #radius)", "40"},
        {"SetIconProperty(@\"Hidden\", #noSuchProperty, 1)", "0"},
        {"GetIconProperty(@\"Hidden\", #noSuchProperty)", ""},
    };
    for (const auto& step : steps)
        EXPECT_EQ(valueOf(std::string("eval ") + step.call), step.result) << step.call;
}

// A sprite that answers with an argument itself, the program's own value and not a copy of it, gives that
// argument back, which the program frees once.
TEST_F(SpriteFunctions, AMethodThatAnswersItsArgumentItselfGivesItBack) {
    const size_t tokens = kovLiveValueTokens();
    for (const char* argument : {"2.5", "\"word\"", "[1, 2]", "#sym", "7"}) {
        EXPECT_EQ(valueOf(std::string("eval CallSprite(@\"Dot\", #echo, ") + argument + ")"),
                  valueOf(std::string("eval ") + argument))
            << argument;
    }
    EXPECT_EQ(kovLiveValueTokens(), tokens);
}

// The diagnostic report lists each sprite type with its display name, its plug-in's file and its scope.
TEST_F(SpriteFunctions, TheDiagnosticReportListsTheSpriteTypes) {
    const std::string report = valueOf("eval BackDoor(13)");
    EXPECT_TRUE(report.starts_with("ProbeDot\\r    Probe Dot\\r    ")) << report;
    EXPECT_TRUE(report.ends_with("\\ProbeDot.z32\\r    global\\r")) << report;
}

// Preloading a Sprite icon makes its asset and loads its media; unloading lets the asset go, unless its
// sprite is shown, after storing what it changed.
TEST_F(SpriteFunctions, PreloadMakesTheAssetAndUnloadLetsItGoWhenNotShown) {
    const IconId hidden = IconId(std::stoul(valueOf("eval IconID@\"Hidden\"")));
    EXPECT_EQ(valueOf("eval Preload(@\"Hidden\")"), "1");
    ASSERT_TRUE(spriteTableFind(hidden));
    EXPECT_TRUE(spriteTableFind(hidden)->mediaLoaded());
    EXPECT_EQ(valueOf("eval CallIcon(@\"Hidden\", #relabel, 5) ^ Unload(@\"Hidden\") ^ Unload(@\"Dot\")"),
              "00");
    EXPECT_FALSE(spriteTableFind(hidden));
    SpriteAssetNode* again = nullptr;
    ASSERT_EQ(spriteGetAsset(hidden, SpriteNewMedia::Engine, &again), KOV_OK);
    ASSERT_EQ(again->loadMedia(), KOV_OK);
    EXPECT_EQ(asText(kovSaveAssetMedia(again->asset()).valueOr(Bytes())), "dot5");

    EXPECT_EQ(valueOf("eval Preload(@\"Hidden\") ^ Unload(-1)"), "10");
    EXPECT_FALSE(spriteTableFind(hidden));
    EXPECT_EQ(valueOf("eval GetSpriteProperty(@\"Dot\", #radius)"), "20");
}

// An asset whose change cannot be stored stays after Unload, of its icon or of everything, and keeps the
// change, which a later Unload stores.
TEST_F(SpriteFunctions, UnloadKeepsAnAssetWhoseChangeCannotBeStored) {
    SpriteState& dot = dotState();
    const ScopeExit writes([&] { dot.failMediaWrite = 0; });
    const IconId hidden = IconId(std::stoul(valueOf("eval IconID@\"Hidden\"")));
    for (const char* unload : {"Unload(@\"Hidden\")", "Unload(-1)"}) {
        SCOPED_TRACE(unload);
        EXPECT_EQ(valueOf("eval Preload(@\"Hidden\")"), "1");
        play("eval CallIcon(@\"Hidden\", #relabel, 5)");
        dot.failMediaWrite = 1;
        play(std::string("eval ") + unload);
        ASSERT_TRUE(spriteTableFind(hidden));
        EXPECT_TRUE(spriteTableFind(hidden)->dirty() & KOV_ASSET_CHANGED_MEDIA);
        dot.failMediaWrite = 0;
        play(std::string("eval ") + unload);
        EXPECT_FALSE(spriteTableFind(hidden));
        SpriteAssetNode* again = nullptr;
        ASSERT_EQ(spriteGetAsset(hidden, SpriteNewMedia::Engine, &again), KOV_OK);
        ASSERT_EQ(again->loadMedia(), KOV_OK);
        EXPECT_EQ(asText(kovSaveAssetMedia(again->asset()).valueOr(Bytes())), "dot5");
        spriteReleaseIcons({&hidden, 1});
    }
}

// An asset that reads the piece while it writes its media may have another icon's asset made: storing every
// changed asset, and letting go of those without a sprite, go on over the assets that were there.
TEST_F(SpriteFunctions, AnAssetMadeWhileAssetsAreStoredOrLetGoLeavesTheRestAsTheyWere) {
    SpriteState& dot = dotState();
    const IconId other = TestCourse::add(IconType::Sprite, "Other");
    ASSERT_EQ(iconPropSetString(other, PropertyTag::SpriteType, "ProbeDot"), Error::None);
    const IconId hidden = IconId(std::stoul(valueOf("eval IconID@\"Hidden\"")));
    const struct {
        const char* changed;
        std::function<void()> store;
        bool changedStays;
    } cases[] = {{"Dot", [] { EXPECT_TRUE(spriteSaveAll().empty()); }, true},
                 {"Hidden", [] { spriteDropUnused(); }, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        spriteReleaseIcons({&other, 1});
        play(std::string("eval Preload(@\"") + c.changed + "\")");
        play(std::string("eval CallIcon(@\"") + c.changed + "\", #relabel, 5)");
        const IconId changed = IconId(std::stoul(valueOf(std::string("eval IconID@\"") + c.changed + "\"")));
        ASSERT_TRUE(spriteTableFind(changed));
        ASSERT_FALSE(spriteTableFind(other));
        std::ranges::fill(dot.writeScript, 0);
        std::ranges::copy(std::string_view("GetIconProperty(@\"Other\", #radius)"), dot.writeScript);
        c.store();
        EXPECT_EQ(dot.writeScript[0], 0);  // it ran
        EXPECT_TRUE(spriteTableFind(other));
        EXPECT_EQ(bool(spriteTableFind(changed)), c.changedStays);
        if (SpriteAssetNode* node = spriteTableFind(changed)) {
            EXPECT_FALSE(node->dirty());
        }
    }
    EXPECT_FALSE(spriteTableFind(hidden));
}

// An asset that has the piece let go of its own icon's asset while it writes its media is let go of once the
// store is done, and the rest of the store reaches it still: what it wrote is kept.
TEST_F(SpriteFunctions, AnAssetLetGoOfWhileItWritesGoesOnceItsStoreIsDone) {
    SpriteState& dot = dotState();
    const IconId hidden = IconId(std::stoul(valueOf("eval IconID@\"Hidden\"")));
    for (const char* unload : {"Unload(@\"Hidden\")", "Unload(-1)"}) {
        SCOPED_TRACE(unload);
        play("eval Preload(@\"Hidden\")");
        play("eval CallIcon(@\"Hidden\", #relabel, 7)");
        ASSERT_TRUE(spriteTableFind(hidden));
        std::ranges::fill(dot.writeScript, 0);
        std::ranges::copy(std::string_view("Unload(@\"Hidden\")"), dot.writeScript);
        play(std::string("eval ") + unload);
        EXPECT_EQ(dot.writeScript[0], 0);  // it ran
        EXPECT_FALSE(spriteTableFind(hidden));
        SpriteAssetNode* again = nullptr;
        ASSERT_EQ(spriteGetAsset(hidden, SpriteNewMedia::Engine, &again), KOV_OK);
        ASSERT_EQ(again->loadMedia(), KOV_OK);
        EXPECT_EQ(asText(kovSaveAssetMedia(again->asset()).valueOr(Bytes())), "dot7");
        spriteReleaseIcons({&hidden, 1});
    }
    EXPECT_EQ(valueOf("eval GetSpriteProperty(@\"Dot\", #radius)"), "20");
}

// A saved run keeps the media of the assets still loaded when one of them, writing its media, has the piece
// let go of the unused ones: those are passed over, and the one that writes stays until it is done.
TEST_F(SpriteFunctions, ASavedRunPassesOverTheAssetsThatAWritingAssetLetsGoOf) {
    SpriteState& dot = dotState();
    const IconId shown = IconId(std::stoul(valueOf("eval IconID@\"Dot\"")));
    const IconId hidden = IconId(std::stoul(valueOf("eval IconID@\"Hidden\"")));
    ASSERT_LT(shown.number(), hidden.number());
    ASSERT_EQ(exStateFileOpen(std::nullopt), Error::None);
    play("eval Preload(@\"Hidden\")");
    ASSERT_TRUE(spriteTableFind(hidden));
    std::ranges::fill(dot.writeScript, 0);
    std::ranges::copy(std::string_view("Unload(-1)"), dot.writeScript);
    RuntimeModule& sprites = exModSprites();
    ByteWriter descriptor;
    ASSERT_EQ(sprites.save(descriptor), Error::None);
    EXPECT_EQ(dot.writeScript[0], 0);  // it ran
    EXPECT_FALSE(spriteTableFind(hidden));
    const Bytes saved = descriptor.take();
    const Bytes table = exSlotGet(StateSlot(ByteReader(saved).u16())).valueOr({});
    ByteReader entries(table);
    ASSERT_EQ(table.size(), 12u);  // the shown sprite's entry and the end
    EXPECT_EQ(entries.i16(), shown.number());
    EXPECT_EQ(valueOf("eval GetSpriteProperty(@\"Dot\", #radius)"), "20");
    sprites.stop();
}

// An asset that knows no file name of its own takes "FileName" as the file its linked media come from:
// setting it stores the icon's link and reads the media from there, and reading it gives the link.
TEST_F(SpriteFunctions, TheFileNameOfALinkedSpriteIsItsLink) {
    const IconId hidden = IconId(std::stoul(valueOf("eval IconID@\"Hidden\"")));
    const std::string first = folder.write("first.txt", "first").path;
    const std::string second = folder.write("second.txt", "second").path;
    const std::string slashed = strReplaceChar(second, '\\', '/');
    EXPECT_EQ(valueOf("eval SetIconProperty(@\"Hidden\", #FileName, \"" + slashed + "\")"),
              "0");  // not linked
    ASSERT_EQ(MediaLink(hidden, PropertyTag::MediaFile).storeText(exprQuoteString(first)), Error::None);
    ASSERT_EQ(iconSetMediaLinked(hidden, true), Error::None);

    fileSetModified(kCourseFile, false);
    EXPECT_EQ(valueOf("eval SetIconProperty(@\"Hidden\", #FileName, \"" + slashed + "\")"), "1");
    EXPECT_TRUE(fileIsModified(kCourseFile));
    EXPECT_EQ(MediaLink(hidden, PropertyTag::MediaFile).pathText(), slashed);
    EXPECT_EQ(valueOf("eval GetIconProperty(@\"Hidden\", #fileName)"), slashed);
    SpriteAssetNode* node = spriteTableFind(hidden);
    ASSERT_TRUE(node);
    EXPECT_EQ(asText(kovSaveAssetMedia(node->asset()).valueOr(Bytes())), "second");
    // A path as other systems store it is kept in the program's form.
    EXPECT_EQ(valueOf("eval SetIconProperty(@\"Hidden\", #FileName, \":media:second.txt\")"), "1");
    EXPECT_EQ(MediaLink(hidden, PropertyTag::MediaFile).pathText(), ".\\media\\second.txt");
    EXPECT_EQ(valueOf("eval SetIconProperty(@\"Hidden\", #noSuchProperty, 1)"), "0");
}

}  // namespace
}  // namespace loom
