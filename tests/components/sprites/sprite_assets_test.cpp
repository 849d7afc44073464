#include "components/sprites/sprite_assets.h"

#include <gtest/gtest.h>

#include "components/assets/probe_dot.h"
#include "storage/document/file_save.h"
#include "storage/document/observers.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/records/record_cache.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/test_course.h"

namespace loom {
namespace {

class SpriteAssets : public ProbeDotTest {
protected:
    void TearDown() override {
        spriteReleaseAll();
        ProbeDotTest::TearDown();
    }

    static IconId addSprite(std::string_view type, std::string_view title = "Dot") {
        const IconId icon = TestCourse::add(IconType::Sprite, title);
        EXPECT_EQ(iconPropSetString(icon, PropertyTag::SpriteType, type), Error::None);
        return icon;
    }

    static SpriteAssetNode* nodeOf(IconId icon, SpriteNewMedia why = SpriteNewMedia::Engine) {
        SpriteAssetNode* node = nullptr;
        EXPECT_EQ(spriteGetAsset(icon, why, &node), KOV_OK);
        return node;
    }

    static void setRadius(SpriteAssetNode& node, int32_t radius) {
        Value value(radius);
        ASSERT_EQ(node.setProp(symIntern("radius"), value), KOV_OK);
        node.changed(KOV_ASSET_CHANGED_PROPERTIES);
    }

    TestCourse course;
};

TEST_F(SpriteAssets, PropertiesAndMediaSurviveSaveAndReopen) {
    const IconId icon = addSprite("ProbeDot");
    EXPECT_TRUE(spriteIsNew(icon));
    SpriteAssetNode* node = nodeOf(icon, SpriteNewMedia::Inserted);
    ASSERT_TRUE(node);
    EXPECT_EQ(state().newMedia, int32_t(SpriteNewMedia::Inserted));
    EXPECT_FALSE(spriteIsNew(icon));
    EXPECT_EQ(spriteDisplayName(icon), "Probe Dot");
    EXPECT_TRUE(spriteTypeCaps(icon));
    setRadius(*node, 33);
    // Saving stores what changed; closing the file forgets its nodes.
    ASSERT_EQ(fileFlushForSave(kCourseFile), Error::None);
    course.reopen();
    notifyDocumentObservers(&DocumentObserver::fileReleased, kCourseFile);
    EXPECT_EQ(spriteTableCount(), 0u);

    state().newMedia = -1;
    node = nodeOf(icon);
    ASSERT_TRUE(node);
    EXPECT_EQ(state().newMedia, -1);
    Value radius;
    ASSERT_EQ(node->getProp(symIntern("radius"), radius), KOV_OK);
    EXPECT_EQ(radius.integer(), 33);
    ASSERT_EQ(node->loadMedia(), KOV_OK);
    EXPECT_EQ(node->mediaSize(), 3u);
    EXPECT_EQ(asText(rmCopyRecord(iconContentRecord(icon)).valueOr({})), "dot");
}

TEST_F(SpriteAssets, ADeletedIconsNodeGoesAndANewIconInItsPlaceGetsAnAssetOfItsOwn) {
    const IconId icon = addSprite("ProbeDot", "Old");
    SpriteAssetNode* node = nodeOf(icon, SpriteNewMedia::Inserted);
    ASSERT_TRUE(node);
    setRadius(*node, 33);
    iconDelete(icon);
    EXPECT_FALSE(spriteTableFind(icon));
    EXPECT_EQ(state().assets, 0);

    // The number is free again; whatever icon gets one starts afresh.
    state().newMedia = -1;
    const IconId again = addSprite("ProbeDot", "New");
    node = nodeOf(again, SpriteNewMedia::Inserted);
    ASSERT_TRUE(node);
    EXPECT_EQ(state().newMedia, int32_t(SpriteNewMedia::Inserted));
    Value radius;
    ASSERT_EQ(node->getProp(symIntern("radius"), radius), KOV_OK);
    EXPECT_EQ(radius.integer(), 20);
}

TEST_F(SpriteAssets, NewMediaThatWriteNothingLeaveTheIconWithoutAMediaRecord) {
    state().emptyMedia = 1;
    const size_t records = rmRecordCount(kCourseFile);
    const IconId icon = addSprite("ProbeDot");
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    EXPECT_FALSE(iconContentRecord(icon));
    EXPECT_FALSE(node->dirty() & KOV_ASSET_CHANGED_MEDIA);
    EXPECT_EQ(rmRecordCount(kCourseFile), records);
    // Media that come to something later are stored in a record of their own.
    Value label;
    ASSERT_EQ(node->call(symIntern("relabel"), std::vector{Value(7)}, label), KOV_OK);
    ASSERT_EQ(node->saveMedia(), KOV_OK);
    EXPECT_EQ(asText(rmCopyRecord(iconContentRecord(icon)).valueOr({})), "dot7");
}

// A damaged file's Sprite icon may name another icon's picture as its media record: the asset reads none of
// its bytes, and its media go into a record of the icon's own, leaving the picture as it was.
TEST_F(SpriteAssets, AMediaRecordNumberThatNamesAnotherKindOfRecordIsNotTheSpritesOwn) {
    const IconId display = TestCourse::add(IconType::Display, "Picture");
    const RecordId picture = iconNewContentRecord(display);
    ASSERT_TRUE(picture);
    ASSERT_EQ(rmPutRecord(picture, RecordType::Picture, copyOf(asBytes("PICTURE"))), Error::None);
    const IconId icon = addSprite("ProbeDot");
    ASSERT_TRUE(nodeOf(icon));
    spriteReleaseAll();
    iconSetInfo(icon, sel::kContentRecordNumber, picture.number());

    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->loadMedia(), KOV_OK);
    Value label;
    ASSERT_EQ(node->call(symIntern("label"), {}, label), KOV_OK);
    EXPECT_EQ(label.text(), "");
    ASSERT_EQ(node->call(symIntern("relabel"), std::vector{Value(7)}, label), KOV_OK);
    ASSERT_EQ(node->saveMedia(), KOV_OK);
    EXPECT_EQ(asText(rmCopyRecord(picture).valueOr({})), "PICTURE");
    EXPECT_EQ(rmRecordType(picture), RecordType::Picture);
    EXPECT_NE(iconContentRecord(icon), picture);
    EXPECT_EQ(rmRecordType(iconContentRecord(icon)), RecordType::SpriteMedia);
    EXPECT_EQ(asText(rmCopyRecord(iconContentRecord(icon)).valueOr({})), "dot7");
}

// A copy takes what the asset changed and has not stored yet; when that cannot be stored the copy fails,
// and does not get the media stored before.
TEST_F(SpriteAssets, ACopyFailsWhenWhatTheAssetChangedCannotBeStored) {
    const IconId icon = addSprite("ProbeDot");
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    Value label;
    ASSERT_EQ(node->call(symIntern("relabel"), std::vector{Value(7)}, label), KOV_OK);
    const IconId copy = TestCourse::add(IconType::Sprite, "Copy");
    state().failMediaWrite = 1;
    EXPECT_TRUE(failed(iconCopyTo(icon, copy, IconCopy::Everything)));
    EXPECT_FALSE(iconContentRecord(copy));
    state().failMediaWrite = 0;
    ASSERT_EQ(iconCopyTo(icon, copy, IconCopy::Everything), Error::None);
    EXPECT_EQ(asText(rmCopyRecord(iconContentRecord(copy)).valueOr({})), "dot7");
}

TEST_F(SpriteAssets, AnOversizedPropertyBlockIsRefusedAndTheStoredOneKept) {
    const IconId icon = addSprite("ProbeDot");
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    const Bytes before = iconPropGet(icon, PropertyTag::SpriteProperties);
    ASSERT_FALSE(before.empty());
    for (const auto& [bytes, result] :
         {std::pair{int32_t(kLargestSpriteProperties) + 1, KOV_E_BLOCK_TOO_LARGE},
          std::pair{60000, KOV_OK}}) {
        state().propertyBytes = bytes;
        node->changed(KOV_ASSET_CHANGED_PROPERTIES);
        EXPECT_EQ(node->saveProps(), result) << bytes;
    }
    EXPECT_EQ(iconPropView(icon, PropertyTag::SpriteProperties).size(), 60000u);
}

TEST_F(SpriteAssets, PropertiesThatComeToNothingReplaceTheStoredOnes) {
    const IconId icon = addSprite("ProbeDot");
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    ASSERT_TRUE(iconPropHas(icon, PropertyTag::SpriteProperties));
    state().propertyBytes = -1;
    node->changed(KOV_ASSET_CHANGED_PROPERTIES);
    EXPECT_EQ(node->saveProps(), KOV_OK);
    EXPECT_FALSE(iconPropHas(icon, PropertyTag::SpriteProperties));
}

TEST_F(SpriteAssets, MediaThatCannotBeStoredAreToldAndKeepTheFileChangedForTheNextSave) {
    course.save();
    const IconId icon = addSprite("ProbeDot", "Gauge");
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    course.save();
    node->changed(KOV_ASSET_CHANGED_MEDIA);
    state().failMediaWrite = 1;
    AlertRecorder alerts;
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    EXPECT_EQ(
        alerts.lastText(),
        "What the plug-in of the Sprite icon \"Gauge\" changed could not be saved: Zorb failed.  The rest "
        "of the file was saved.  The change is kept, and the next save tries again.");
    ASSERT_EQ(alerts.take(), std::vector{Alert::SpriteNotSaved});
    EXPECT_TRUE(fileIsModified(kCourseFile));
    EXPECT_TRUE(node->dirty() & KOV_ASSET_CHANGED_MEDIA);

    state().failMediaWrite = 0;
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_FALSE(node->dirty());
}

// A run's end lets go of the assets, which would drop a change that could not be stored with them.
TEST_F(SpriteAssets, ARunsEndKeepsTheAssetWhoseChangeCouldNotBeStoredForTheNextSave) {
    const IconId gauge = addSprite("ProbeDot", "Gauge");
    const IconId dial = addSprite("ProbeDot", "Dial");
    ASSERT_TRUE(nodeOf(dial));
    SpriteAssetNode* node = nodeOf(gauge);
    ASSERT_TRUE(node);
    course.save();
    node->changed(KOV_ASSET_CHANGED_MEDIA);
    state().failMediaWrite = 1;
    spriteReleaseStored();
    EXPECT_EQ(spriteTableCount(), 1u);
    ASSERT_EQ(spriteTableFind(gauge), node);
    EXPECT_TRUE(node->dirty() & KOV_ASSET_CHANGED_MEDIA);
    EXPECT_TRUE(fileIsModified(kCourseFile));

    state().failMediaWrite = 0;
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_FALSE(node->dirty());
    spriteReleaseStored();
    EXPECT_EQ(spriteTableCount(), 0u);
}

// A change flag that names nothing the host stores stays for the plug-in to read, and leaves a saved file
// unchanged when the asset is used again.
TEST_F(SpriteAssets, AChangeFlagThatNamesNothingStoredLeavesASavedFileUnchanged) {
    const IconId icon = addSprite("ProbeDot");
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    constexpr uint32_t kUnknownChange = 0x10;
    node->changed(kUnknownChange | KOV_ASSET_CHANGED_PROPERTIES);
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    EXPECT_FALSE(fileIsModified(kCourseFile));
    node->addUse();
    node->dropUse();
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_EQ(node->dirty(), kUnknownChange);
}

TEST_F(SpriteAssets, AWriterThatFailsHasItsOwnResultPassedOnAndItsChangeKept) {
    const IconId icon = addSprite("ProbeDot");
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);
    const Bytes properties = iconPropGet(icon, PropertyTag::SpriteProperties);
    struct Case {
        int32_t SpriteState::*fails;
        uint32_t change;
        KovResult (ZorbAsset::*store)();
    };
    for (const Case& each :
         {Case{&SpriteState::failMediaWrite, KOV_ASSET_CHANGED_MEDIA, &ZorbAsset::saveMedia},
          Case{&SpriteState::failPropertyWrite, KOV_ASSET_CHANGED_PROPERTIES, &ZorbAsset::saveProps}}) {
        for (const KovResult result : {KOV_E_OUT_OF_MEMORY, KOV_E_STREAM_NOT_ALLOWED}) {
            state().*each.fails = result;
            node->changed(each.change);
            EXPECT_EQ((node->*each.store)(), result) << each.change;
            EXPECT_TRUE(node->dirty() & each.change);
            state().*each.fails = 0;
            EXPECT_EQ((node->*each.store)(), KOV_OK);
        }
    }
    EXPECT_EQ(iconPropGet(icon, PropertyTag::SpriteProperties), properties);
    EXPECT_EQ(asText(rmCopyRecord(iconContentRecord(icon)).valueOr({})), "dot");
}

// The map's glyph, the dialogs and the asset all take the identifier that the type name starts with, and
// asking about a name that no plug-in registered leaves the symbols as they were.
TEST_F(SpriteAssets, EveryQueryTakesTheIdentifierThatAnIconsTypeNameStartsWith) {
    for (const std::string_view name : {"ProbeDot", "probedot", "ProbeDot 2", "ProbeDot;x"}) {
        const IconId icon = addSprite(name, std::string(name));
        EXPECT_EQ(spriteTypeOf(icon), type_) << name;
        EXPECT_EQ(spriteDisplayName(icon), "Probe Dot") << name;
        EXPECT_TRUE(nodeOf(icon)) << name;
    }
    const IconId unknown = addSprite("Unheard of", "Unknown");
    EXPECT_FALSE(spriteTypeOf(unknown));
    EXPECT_FALSE(spriteDisplayName(unknown));
    EXPECT_FALSE(spriteTypeCaps(unknown));
    EXPECT_FALSE(spriteDragCursor(unknown));
    EXPECT_EQ(symLookup("Unheard"), SymbolId::None);
}

TEST_F(SpriteAssets, AnUnregisteredOrMissingTypeMakesNoNode) {
    SpriteAssetNode* node = nullptr;
    EXPECT_EQ(spriteGetAsset(addSprite("NoSuchSprite"), SpriteNewMedia::Engine, &node),
              KOV_E_TYPE_NOT_REGISTERED);
    EXPECT_EQ(spriteGetAsset(TestCourse::add(IconType::Sprite, "Bare"), SpriteNewMedia::Engine, &node),
              KOV_E_WRONG_STATE);
    EXPECT_FALSE(node);
    EXPECT_EQ(spriteTableCount(), 0u);
}

TEST_F(SpriteAssets, TheCacheFreesTheLeastRecentlyUsedUnchangedMediaOnly) {
    SpriteAssetNode* older = nodeOf(addSprite("ProbeDot", "Older"));
    SpriteAssetNode* newer = nodeOf(addSprite("ProbeDot", "Newer"));
    SpriteAssetNode* changed = nodeOf(addSprite("ProbeDot", "Changed"));
    ASSERT_TRUE(older && newer && changed);
    changed->changed(KOV_ASSET_CHANGED_MEDIA);
    EXPECT_EQ(spriteCacheTotal(), 9u);
    EXPECT_EQ(spritePurgeableTotal(), 6u);
    Value none;
    newer->getProp(symIntern("radius"), none);  // used last

    EXPECT_EQ(spriteCachePurge(1), 3u);
    EXPECT_FALSE(older->mediaLoaded());
    EXPECT_TRUE(newer->mediaLoaded());
    EXPECT_EQ(spriteCachePurge(100), 3u);
    EXPECT_EQ(spriteCachePurge(100), 0u);
    EXPECT_TRUE(changed->mediaLoaded());
    EXPECT_FALSE(spriteCacheAge());
    EXPECT_EQ(spriteCacheTotal(), 3u);

    // A node in use is not purgeable either.
    KovPtr<KovSpriteInstance> sprite;
    ASSERT_EQ(older->newSprite(sprite), KOV_OK);
    EXPECT_TRUE(older->mediaLoaded());
    EXPECT_EQ(spriteCachePurge(100), 0u);
    older->dropSprite(sprite.get());
    EXPECT_EQ(spriteCachePurge(100), 3u);
}

// A Sprite icon whose plug-in fails to make its new media, or to read the properties it stored, gets no
// node and keeps what it had; media that cannot be read stay unloaded and out of the cache.
TEST_F(SpriteAssets, ACallThatThePluginFailsLeavesNoNodeAndNothingHalfLoaded) {
    const KovResult kFailure = KovResult(0x80041234);
    const IconId icon = addSprite("ProbeDot");
    state().failResult = kFailure;
    // The asset is let go of, and the icon is as new as it was.
    for (const int32_t slot : {9, 16}) {
        SCOPED_TRACE(slot);
        const bool wasNew = spriteIsNew(icon);
        state().failSlot = slot;
        SpriteAssetNode* failed = nullptr;
        EXPECT_EQ(spriteGetAsset(icon, SpriteNewMedia::Engine, &failed), kFailure);
        EXPECT_FALSE(spriteTableFind(icon));
        EXPECT_EQ(spriteIsNew(icon), wasNew);
        EXPECT_EQ(state().assets, 0);
        state().failSlot = 0;
        ASSERT_TRUE(nodeOf(icon));
        spriteReleaseAll();
    }
    SpriteAssetNode* node = nodeOf(icon);
    ASSERT_TRUE(node);

    // A made asset's media are read when they are first needed.
    ASSERT_FALSE(node->mediaLoaded());
    state().failSlot = 11;
    KovPtr<KovSpriteInstance> sprite;
    EXPECT_EQ(node->newSprite(sprite), kFailure);
    EXPECT_FALSE(node->mediaLoaded());
    EXPECT_EQ(node->uses(), 0);
    EXPECT_FALSE(spriteCacheAge());
    EXPECT_EQ(spriteCacheTotal(), 0u);
    state().failSlot = 0;
    ASSERT_EQ(node->newSprite(sprite), KOV_OK);
    EXPECT_EQ(spriteCacheTotal(), 3u);
    node->dropSprite(sprite.get());

    // Media that the plug-in asks to have read again, and that cannot be, are no longer counted or purged.
    ASSERT_EQ(spritePurgeableTotal(), 3u);
    state().failSlot = 11;
    EXPECT_EQ(node->reloadMedia(), kFailure);
    EXPECT_FALSE(node->mediaLoaded());
    EXPECT_EQ(node->mediaSize(), 0u);
    EXPECT_EQ(spriteCacheTotal(), 0u);
    EXPECT_EQ(spritePurgeableTotal(), 0u);
    EXPECT_FALSE(spriteCacheAge());
    state().failSlot = 0;
    EXPECT_EQ(node->reloadMedia(), KOV_OK);
    EXPECT_EQ(spritePurgeableTotal(), 3u);
}

// The record manager, short of memory for a record it loads, frees the media of sprites that are not in
// use, but never media that are changed and not yet stored; its report counts them.
TEST_F(SpriteAssets, ARecordLoadOverTheBudgetFreesUnchangedSpriteMedia) {
    const IconId unchangedIcon = addSprite("ProbeDot", "Unchanged");
    SpriteAssetNode* unchanged = nodeOf(unchangedIcon);
    SpriteAssetNode* changed = nodeOf(addSprite("ProbeDot", "Changed"));
    ASSERT_TRUE(unchanged && changed);
    ASSERT_EQ(fileFlushForSave(kCourseFile), Error::None);
    changed->changed(KOV_ASSET_CHANGED_MEDIA);
    EXPECT_NE(rmStatsReport().find("TotalAssetMediaBytes    := 6\r"), std::string::npos);

    rmPurgeAll();
    memAdjustBudget(-memBudget());
    EXPECT_TRUE(rmCopyRecord(iconContentRecord(unchangedIcon)));
    memInitBudget();
    EXPECT_FALSE(unchanged->mediaLoaded());
    EXPECT_TRUE(changed->mediaLoaded());
    EXPECT_NE(rmStatsReport().find("TotalAssetMediaBytes    := 3\r"), std::string::npos);
}

}  // namespace
}  // namespace loom
