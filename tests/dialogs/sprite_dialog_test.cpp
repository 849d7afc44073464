#include <sstream>

#include "../plugins/sprite/sprite_state.h"
#include "components/assets/asset_registry.h"
#include "components/core/kov_core.h"
#include "components/sprites/sprite_assets.h"
#include "components/tools/plugin_menus.h"
#include "components/tools/plugin_tools.h"
#include "core/containers/tag_list.h"
#include "core/symbols.h"
#include "dialogs/icons/sprite_dialog.h"
#include "engine/presentation/presentation_window.h"
#include "lang/values/conversion.h"
#include "platform/controls/menu.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

// The test sprite "Probe Dot" of the build tree: its Options add 10 to its radius of 20, and Cancel of its
// editing puts the radius back.
class SpriteDialog : public ApplicationTest {
protected:
    SpriteDialog() {
        Result<SharedLibrary> module =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeDot.z32");
        if (module) dot_ = std::move(*module);
        play("menu Insert/Probes/Probe Dot\ntype \\r");
        icon_ = iconFirstChild(topIcon(kCourseFile));
    }

    SpriteState& dot() { return *static_cast<SpriteState*>(dot_->find("spriteState")); }

    int32_t property(std::string_view name) {
        SpriteAssetNode* node = spriteTableFind(icon_);
        Value value;
        if (!node || node->getProp(symIntern(name), value) != KOV_OK) return -1;
        return valueToInteger(value);
    }

    static constexpr std::string_view kOpen = "selecticon Probe Dot\nmenu Modify/Icon/Properties\n";

    std::optional<SharedLibrary> dot_;
    IconId icon_;
};

TEST_F(SpriteDialog, ShowsTheTypeAndOffersWhatThePlugInCan) {
    ASSERT_TRUE(dot_);
    dot() = {};
    play(std::string(kOpen) +
         "get #62\nexpect Probe Dot\nget #64\nexpect ProbeDot\nget #66\nexpect ProbeDot.z32\n"
         "fieldstate Options...\nexpect enabled\npress About...\npress Display\nget Mode\nexpect "
         "Opaque\npress #2");
    EXPECT_EQ(dot().aboutRuns, 1);
    EXPECT_GE(dot().draws, 1);  // the thumbnail in the picture
}

TEST_F(SpriteDialog, CancelGivesThePlugInBackWhatItHadWhenTheDialogOpened) {
    ASSERT_TRUE(dot_);
    dot() = {};
    play(std::string(kOpen) +
         "press Display\nset Direct to Screen = on\npress Sprite\npress Options...\npress #2");
    EXPECT_EQ(dot().optionRuns, 1);
    EXPECT_EQ(dot().directAtOptions, 1);  // the options are told what the dialog shows
    EXPECT_EQ(property("directToStage"), 0);
    EXPECT_EQ(property("radius"), 20);
    EXPECT_FALSE(iconGetInfo(icon_, sel::kDirectToScreen));
}

TEST_F(SpriteDialog, OkKeepsTheOptionsAndANewDefaultSizeDropsTheStoredOne) {
    ASSERT_TRUE(dot_);
    ASSERT_EQ(iconPropSetSize(icon_, PropertyTag::DisplaySize, {40, 40}), Error::None);
    play(std::string(kOpen) +
         "press Display\nset Direct to Screen = on\npress Sprite\npress Options...\npress OK");
    EXPECT_EQ(property("radius"), 30);
    EXPECT_EQ(property("directToStage"), 1);
    EXPECT_TRUE(iconGetInfo(icon_, sel::kDirectToScreen));
    EXPECT_FALSE(iconPropGetSize(icon_, PropertyTag::DisplaySize));

    // Reopened, the asset's stored properties give both back.
    const std::string path = folder.hostPath("sprite.c6p");
    play("save " + path + "\nclose\nopen " + path);
    icon_ = iconFirstChild(topIcon(kCourseFile));
    play(std::string(kOpen) + "press Display\nget Direct to Screen\nexpect on\npress #2");
    EXPECT_EQ(property("radius"), 30);
}

TEST_F(SpriteDialog, OptionsOpenAgainAtEachPressAndOkEndsTheirEditingOnce) {
    ASSERT_TRUE(dot_);
    play(std::string(kOpen) + "press Options...\npress OK");
    SpriteAssetNode* node = spriteTableFind(icon_);
    ASSERT_TRUE(node);
    const int32_t uses = node->uses();  // of the sprite that the presentation shows
    dot() = {};
    play(std::string(kOpen) + "press Options...\npress Options...\npress OK");
    EXPECT_EQ(dot().optionRuns, 2);
    EXPECT_EQ(property("radius"), 50);
    // The dialog holds the asset no longer once it is gone, so that its media may be freed.
    EXPECT_EQ(node->uses(), uses);
}

TEST_F(SpriteDialog, APlugInWithoutDirectDrawingLeavesTheOptionOff) {
    ASSERT_TRUE(dot_);
    iconSetInfo(icon_, sel::kDirectToScreen, true);
    play(std::string(kOpen) + "press Display\nget Direct to Screen\nexpect off\npress OK");
    EXPECT_FALSE(iconGetInfo(icon_, sel::kDirectToScreen));
}

// A colour chosen for a swatch when the icon's properties leave no room for it is not kept, and the author is
// told; the swatch keeps the colour it had.
TEST_F(SpriteDialog, AColourThatDoesNotFitAmongTheIconsPropertiesIsTold) {
    ASSERT_TRUE(dot_);
    const std::string choose =
        std::string(kOpen) + "press #56\nwindow Color\nclick 100 100\npress OK\npress OK";
    const Bytes before = iconPropGet(icon_, PropertyTag::SpriteForeground);
    play(choose);
    EXPECT_NE(iconPropGet(icon_, PropertyTag::SpriteForeground), before);

    ASSERT_EQ(iconPropDelete(icon_, PropertyTag::SpriteForeground), Error::None);
    const PropertyTag filler = PropertyTag(0x7F00);
    for (size_t size = TagList::kMaxItemLength; size > 0; --size)
        if (!failed(iconPropSet(icon_, filler, Bytes(size, 'x')))) break;
    ASSERT_TRUE(iconPropHas(icon_, filler));
    const std::string shown = play(choose);
    EXPECT_NE(shown.find("alert There is not enough memory available to save your changes."),
              std::string::npos)
        << shown;
    EXPECT_FALSE(iconPropHas(icon_, PropertyTag::SpriteForeground));
}

/// The class dictionary of the test sprite in the registry; null when it is not there.
KovDictionary* dotClass() {
    KovDictionary* found = nullptr;
    const KovScanFn find = [](KovDictionary*, const char* path, uint32_t, uint32_t, int32_t,
                              KovDictionary* classDict, KovDictionary*, const KovGuid*, const KovGuid*,
                              void* user) {
        if (path && std::string_view(path).ends_with("ProbeDot.z32"))
            *static_cast<KovDictionary**>(user) = classDict;
        return KOV_OK;
    };
    KovRegistry* registry = kovHostRegistry();
    const std::string folder = moduleFolder(ModuleFolder::Plugins);
    static_cast<void>(registry->vtbl->ScanFolder(registry, folder.c_str(), 1, find, &found));
    return found;
}

// A type whose display name is as long as a title titles its first new icon with the whole name, and the
// next with the number in place of the name's end, so that their titles differ.
TEST_F(SpriteDialog, ADisplayNameAsLongAsATitleStillGivesEachNewIconATitleOfItsOwn) {
    ASSERT_TRUE(dot_);
    KovDictionary* classDict = dotClass();
    ASSERT_TRUE(classDict);
    const KovGuid dotClassId = {0x5C0DE004, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
    KovRegistry* registry = kovHostRegistry();
    KovDictionary* reg = nullptr;
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, classDict, &dotClassId, &IID_KovAsset, &reg), KOV_OK);
    const int32_t sprite = KOV_ACTOR_TYPE_SPRITE;
    const std::string name(kMaxTitleLength, 'x');
    ASSERT_EQ(reg->vtbl->Set(reg, KOV_DICT_INT32, &sprite, sizeof sprite, "actorType"), KOV_OK);
    ASSERT_EQ(reg->vtbl->Set(reg, KOV_DICT_TEXT, "LongDot", 0, "symbolString"), KOV_OK);
    ASSERT_EQ(reg->vtbl->Set(reg, KOV_DICT_TEXT, name.c_str(), 0, "displayNameString"), KOV_OK);
    zorbAssetRegStartup();
    menuBuildZorbMenus();

    const std::string insert = "menu Insert/Other/" + name.substr(0, 64) + "\ntype \\r\n";
    play(insert + insert);
    EXPECT_TRUE(iconFindByTitle(kCourseFile, name));
    EXPECT_TRUE(iconFindByTitle(kCourseFile, name.substr(0, kMaxTitleLength - 4) + " : 1"));
}

/// The entries of the submenu of that title in the menu.
std::vector<MenuEntry> submenuEntries(Menu menu, std::string_view title) {
    for (const MenuEntry& entry : menuEntries(menu))
        if (entry.submenu && entry.text == title) {
            const std::span<const MenuEntry> entries = menuEntries(entry.submenu);
            return {entries.begin(), entries.end()};
        }
    return {};
}

// A sprite type or a tool named "-" is an item of its own in the Insert or Zorbs menu, which can be chosen,
// not a separator; an "&" in a name marks its key, as in any menu's caption.
TEST_F(SpriteDialog, APluginNamedAsASeparatorIsAnItemOfItsOwnInTheMenus) {
    ASSERT_TRUE(dot_);
    KovDictionary* classDict = dotClass();
    ASSERT_TRUE(classDict);
    KovRegistry* registry = kovHostRegistry();
    const KovGuid assetClass = {0x5C0DE004, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
    const KovGuid toolClass = {0x5C0DE004, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
    KovDictionary* asset = nullptr;
    KovDictionary* tool = nullptr;
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, classDict, &assetClass, &IID_KovAsset, &asset),
              KOV_OK);
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, classDict, &toolClass, &IID_KovTool, &tool), KOV_OK);
    const int32_t sprite = KOV_ACTOR_TYPE_SPRITE;
    ASSERT_EQ(asset->vtbl->Set(asset, KOV_DICT_INT32, &sprite, sizeof sprite, "actorType"), KOV_OK);
    ASSERT_EQ(asset->vtbl->Set(asset, KOV_DICT_TEXT, "Dashed", 0, "symbolString"), KOV_OK);
    ASSERT_EQ(asset->vtbl->Set(asset, KOV_DICT_TEXT, "-", 0, "displayNameString"), KOV_OK);
    ASSERT_EQ(tool->vtbl->Set(tool, KOV_DICT_TEXT, "-", 0, "displayNameString"), KOV_OK);
    zorbAssetRegStartup();
    zorbToolStartup();
    menuBuildZorbMenus();

    const auto isChoosableItem = [](const MenuEntry& entry) {
        return entry.id != 0 && entry.text.starts_with('-') && !entry.isSeparator();
    };
    const std::vector<MenuEntry> types = submenuEntries(menuBarPopup(MainMenu::Insert), "Other");
    EXPECT_EQ(std::ranges::count_if(types, isChoosableItem), 1);
    EXPECT_EQ(std::ranges::count_if(types, &MenuEntry::isSeparator), 0);
    const std::vector<MenuEntry> tools = submenuEntries(menuBarPopup(MainMenu::Zorbs), "Other");
    EXPECT_EQ(std::ranges::count_if(tools, isChoosableItem), 1);
    EXPECT_EQ(std::ranges::count_if(tools, &MenuEntry::isSeparator), 0);
    zorbToolStartup();
}

// A Sprite icon whose asset was never made gets it when its properties open, with new media made as for
// showing it, not for editing it.
TEST_F(SpriteDialog, AnIconWhoseAssetWasNeverMadeGetsItAsForShowingWhenItsPropertiesOpen) {
    ASSERT_TRUE(dot_);
    const IconId fresh = iconCreate(kCourseFile, IconType::Sprite, "Fresh");
    iconLinkAfter(fresh, icon_);
    ASSERT_EQ(iconPropSetString(fresh, PropertyTag::SpriteType, "ProbeDot"), Error::None);
    ASSERT_TRUE(spriteIsNew(fresh));
    dot() = {};
    dot().newMedia = -1;
    play("selecticon Fresh\nmenu Modify/Icon/Properties\npress Cancel");
    EXPECT_EQ(dot().newMedia, int32_t(SpriteNewMedia::Engine));
    // Cancel takes back what was edited, not the making of the asset, which stays stored with the icon.
    EXPECT_FALSE(spriteIsNew(fresh));
    EXPECT_TRUE(iconPropHas(fresh, PropertyTag::SpriteProperties));
    EXPECT_TRUE(iconContentRecord(fresh));
}

TEST_F(SpriteDialog, OpenKeepsTheChangesAndRunsThePlugInsEditor) {
    ASSERT_TRUE(dot_);
    dot() = {};
    play(std::string(kOpen) + "press Options...\npress Open");
    EXPECT_EQ(dot().editorRuns, 1);
    EXPECT_EQ(property("radius"), 60);  // the options' 30, doubled by the editor
}

TEST_F(SpriteDialog, AnEditorThatChangesNothingLeavesTheCourseUnchanged) {
    ASSERT_TRUE(dot_);
    dot() = {};
    dot().editorKeeps = 1;
    fileSetModified(kCourseFile, false);
    spriteEditIcon(icon_);
    EXPECT_EQ(dot().editorRuns, 1);
    EXPECT_FALSE(fileIsModified(kCourseFile));
    dot().editorKeeps = 0;
    spriteEditIcon(icon_);
    EXPECT_EQ(property("radius"), 40);
    EXPECT_TRUE(fileIsModified(kCourseFile));
}

// The plug-in edits its sprite where it shows, so the presentation window comes to the front for it.
TEST_F(SpriteDialog, EditingBringsThePresentationWindowToTheFront) {
    ASSERT_TRUE(dot_);
    play("restart\nwait 100\nwindow [Untitled]\nclick 200 200");
    ASSERT_TRUE(simGetWindow());
    ASSERT_NE(wndTopChild(), simGetWindow());
    dot() = {};
    spriteEditIcon(icon_);
    EXPECT_EQ(dot().editorRuns, 1);
    EXPECT_EQ(wndTopChild(), simGetWindow());
}

// The bottom edge of a control in a `windows` listing: the last of its numbers are y and height.
int bottomOf(const std::string& listing, std::string_view control) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(control) == std::string::npos) continue;
        std::istringstream numbers(line.substr(line.rfind('"') + 1));
        int x = 0, y = 0, width = 0, height = 0;
        numbers >> x >> y >> width >> height;
        return y + height;
    }
    return -1;
}

TEST_F(SpriteDialog, WithoutAnEditorTheIconsGlyphTakesThePlaceOfOpen) {
    ASSERT_TRUE(dot_);
    const AssetType* type = zorbAssetRegFindName("ProbeDot");
    ASSERT_TRUE(type);
    KovDictionary* registration = type->registration.get();
    const auto setCaps = [registration](int32_t caps) {
        registration->vtbl->Set(registration, KOV_DICT_INT32, &caps, 0, "assetCaps");
        zorbAssetRegStartup();
    };
    const int32_t caps = type->caps;
    setCaps(caps & ~KOV_SPRITE_CAP_EDITOR);
    const std::string listing = play(std::string(kOpen) + "windows\npress #2");
    setCaps(caps);
    EXPECT_EQ(listing.find("\"Open\""), std::string::npos) << listing;
    EXPECT_EQ(bottomOf(listing, " #16 "), bottomOf(listing, " #3 \"Help\"")) << listing;
}

TEST_F(SpriteDialog, ANewResponseIsAskedItsTypeOnceItsAssetIsMade) {
    ASSERT_TRUE(dot_);
    dot() = {};
    dot().newMedia = -1;
    // Read in the dialog, the asset is the inserted icon's already, not one that the script makes.
    const std::string played = play(
        "insert interaction Q\nhand in Q\nmenu Insert/Probes/Probe Dot\nwindow Response Type\n"
        "eval GetIconProperty(IconID@\"Probe Dot : 1\", #radius)\nexpect 20\npress OK\nflow");
    EXPECT_EQ(dot().newMedia, int32_t(SpriteNewMedia::Inserted));
    EXPECT_NE(played.find("  Interaction Q\n    Sprite Probe Dot : 1\n"), std::string::npos) << played;
}

// A run that lets go of the assets that no sprite shows keeps the one whose options are open in the dialog:
// it is in use until OK or Cancel ends them, and OK keeps what the options changed.
TEST_F(SpriteDialog, ARunThatLetsGoOfUnusedAssetsKeepsTheOneWhoseOptionsAreOpen) {
    ASSERT_TRUE(dot_);
    // The run lets go of all such assets, then of the dot's; a second run ends the first.
    play(
        "plaineditor\ninsert calc Drop\nopenicon Drop\ntype Unload(-1)\rUnload(IconID@\"Probe Dot\")\n"
        "key KeypadEnter\nwindow\ndragicon Drop -> before Probe Dot\n" +
        std::string(kOpen) +
        "press Options...\nmenu Control/Restart\nwait 300\nmenu Control/Restart\nwait 300");
    SpriteAssetNode* node = spriteTableFind(icon_);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->spriteCount(), 1u);
    EXPECT_EQ(node->uses(), 2);  // the options and the sprite that the run shows
    play("window Properties: Sprite Icon\npress OK");
    ASSERT_EQ(spriteTableFind(icon_), node);
    EXPECT_EQ(node->uses(), 1);
    EXPECT_EQ(property("radius"), 30);
}

// An inserted icon whose asset cannot be made goes again, and Undo does not bring it back without one; a new
// record that cannot be had is told.
TEST_F(SpriteDialog, AnInsertionWhoseAssetCannotBeMadeLeavesNoIcon) {
    ASSERT_TRUE(dot_);
    struct Case {
        KovResult result;
        std::string_view told;
    };
    const Case cases[] = {
        {KOV_E_TOO_MANY_RECORDS, "Cannot insert Sprite icon: "},
        {KOV_E_STREAM_IO, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.result);
        dot() = {};
        dot().failSlot = 9;  // new media
        dot().failResult = each.result;
        play("lastalert\nmenu Insert/Probes/Probe Dot");
        dot().failSlot = 0;
        const std::string told = valueOf("lastalert");
        EXPECT_EQ(told.substr(0, each.told.size()), each.told) << told;
        EXPECT_EQ(told.ends_with(".  You must cancel the operation."), !each.told.empty()) << told;
        EXPECT_EQ(valueOf("outline"), "Probe Dot");
        if (valueOf("menustate Edit/Undo") == "enabled") play("menu Edit/Undo");
        EXPECT_EQ(valueOf("outline"), "Probe Dot");
        EXPECT_EQ(spriteTableCount(), 1u);
    }
}

}  // namespace
}  // namespace loom
