#include "components/assets/zorb_asset.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "components/assets/probe_dot.h"
#include "components/host/asset_properties.h"
#include "components/host/host_calls.h"
#include "components/host/sprite_callbacks.h"

namespace loom {
namespace {

// Storage in memory, as a Sprite icon keeps it, with a store that can be made to fail.
class StoredAsset : public ZorbAsset {
public:
    KovResult loadPropsFromStorage() override { return kovLoadAssetProperties(asset(), props); }
    KovResult storeProps() override { return keep(kovSaveAssetProperties(asset()), props); }
    KovResult loadMediaFromStorage() override { return kovLoadAssetMedia(asset(), media); }
    KovResult storeMedia() override {
        if (failStore) return KOV_E_STREAM_IO;
        return keep(kovSaveAssetMedia(asset()), media);
    }
    void addUse() override { ++uses; }
    void dropUse() override { --uses; }

    Bytes props, media;
    bool failStore = false;
    int uses = 0;

private:
    static KovResult keep(Result<Bytes, KovResult> bytes, Bytes& into) {
        if (!bytes) return bytes.error();
        into = std::move(*bytes);
        return KOV_OK;
    }
};

class ZorbAssetTest : public ProbeDotTest {
protected:
    int32_t prop(ZorbAsset& asset, std::string_view name) {
        Value out;
        EXPECT_EQ(asset.getProp(symIntern(name), out), KOV_OK) << name;
        return out.integer();
    }
};

TEST_F(ZorbAssetTest, TheRegistryHoldsSpriteTypesWithTheirNamesCapsAndGlyph) {
    EXPECT_EQ(type_->name, "ProbeDot");
    EXPECT_EQ(type_->displayName, "Probe Dot");
    EXPECT_EQ(type_->category, "Probes");
    EXPECT_TRUE(zorbAssetRegCaps(type_->symbol));
    ASSERT_TRUE(type_->glyph);
    EXPECT_EQ(type_->glyph->size(), (Size{16, 16}));
    EXPECT_EQ(type_->glyphA, 16);
    EXPECT_EQ(type_->glyphB, 8);
    // A transition is an asset too, but no sprite type.
    EXPECT_FALSE(zorbAssetRegFindName("ProbeWipe"));
    EXPECT_FALSE(zorbAssetRegFindName("NoSuchSprite"));
    zorbAssetRegSetMenuId(size_t(type_ - zorbAssetTypes().data()), 4711);
    EXPECT_EQ(zorbAssetRegByCommand(4711), type_);
    EXPECT_FALSE(zorbAssetRegByCommand(0));
}

TEST_F(ZorbAssetTest, NewMediaAreStoredAndPropertiesAndMediaComeBackInAFreshAsset) {
    StoredAsset first;
    ASSERT_EQ(first.create(*type_), KOV_OK);
    ASSERT_EQ(first.newMedia(3), KOV_OK);
    EXPECT_EQ(state().newMedia, 3);
    EXPECT_EQ(first.dirty(), 0u);
    EXPECT_EQ(asText(first.media), "dot");
    Value radius(35);
    ASSERT_EQ(first.setProp(symIntern("radius"), radius), KOV_OK);
    Value tooLarge(5000);
    EXPECT_NE(first.setProp(symIntern("radius"), tooLarge), KOV_OK);
    Value none;
    EXPECT_NE(first.getProp(symIntern("noSuchProperty"), none), KOV_OK);
    first.changed(KOV_ASSET_CHANGED_PROPERTIES);
    ASSERT_EQ(first.saveProps(), KOV_OK);

    StoredAsset second;
    second.props = first.props;
    second.media = first.media;
    ASSERT_EQ(second.create(*type_), KOV_OK);
    ASSERT_EQ(second.loadProps(), KOV_OK);
    ASSERT_EQ(second.loadMedia(), KOV_OK);
    EXPECT_EQ(prop(second, "radius"), 35);
    EXPECT_EQ(state().mediaReads, 1);
}

TEST_F(ZorbAssetTest, TheDefaultRectangleIsReorderedAndAskedOnceUntilForgotten) {
    StoredAsset asset;
    ASSERT_EQ(asset.create(*type_), KOV_OK);
    Rect rect;
    ASSERT_EQ(asset.bounds(rect), KOV_OK);
    EXPECT_EQ(rect, (Rect{20, 10, 60, 50}));
    ASSERT_EQ(asset.bounds(rect), KOV_OK);
    EXPECT_EQ(state().rectAsks, 1);
    asset.resetBounds();
    ASSERT_EQ(asset.bounds(rect), KOV_OK);
    EXPECT_EQ(state().rectAsks, 2);
}

// A display's edges are 16-bit: a default rectangle turned over or too long for them is refused, where it was
// cut to 16 bits and kept, and one that fits is moved within them.
TEST_F(ZorbAssetTest, ADefaultRectangleThatADisplayCannotHoldIsRefused) {
    const struct {
        int grow;
        std::optional<Rect> taken;
    } table[] = {
        {-30, std::nullopt},                    // a radius of -10 turns it over
        {40000, std::nullopt},                  // 80,040 on a side
        {16380, Rect{-33, -33, 32767, 32767}},  // 32,800 on a side, from 20 and 10
    };
    for (const auto& [grow, taken] : table) {
        StoredAsset asset;
        ASSERT_EQ(asset.create(*type_), KOV_OK);
        std::vector<Value> args{Value(grow)};
        Value out;
        ASSERT_EQ(asset.call(symIntern("grow"), args, out), KOV_OK);
        Rect rect;
        const KovResult result = asset.bounds(rect);
        if (!taken) {
            EXPECT_EQ(result, KOV_E_WRONG_SIZE) << grow;
            continue;
        }
        ASSERT_EQ(result, KOV_OK) << grow;
        EXPECT_EQ(rect, *taken) << grow;
    }
}

TEST_F(ZorbAssetTest, AMethodGetsTheVoidFirstArgumentAndItsOwn) {
    StoredAsset asset;
    ASSERT_EQ(asset.create(*type_), KOV_OK);
    std::vector<Value> args{Value(5)};
    Value out;
    ASSERT_EQ(asset.call(symIntern("grow"), args, out), KOV_OK);
    EXPECT_EQ(out.integer(), 25);
    EXPECT_NE(asset.call(symIntern("grow"), {}, out), KOV_OK);
    EXPECT_FALSE(out.isInteger());
}

TEST_F(ZorbAssetTest, FlushingFreesChangedMediaOnlyAfterTheyWereStored) {
    StoredAsset asset;
    ASSERT_EQ(asset.create(*type_), KOV_OK);
    ASSERT_EQ(asset.newMedia(0), KOV_OK);
    asset.changed(KOV_ASSET_CHANGED_MEDIA);
    asset.failStore = true;
    EXPECT_EQ(asset.flush(), KOV_E_STREAM_IO);
    EXPECT_TRUE(asset.mediaLoaded());
    EXPECT_EQ(state().mediaFrees, 0);
    EXPECT_EQ(asset.dirty(), uint32_t(KOV_ASSET_CHANGED_MEDIA));
    asset.failStore = false;
    EXPECT_EQ(asset.flush(), KOV_OK);
    EXPECT_FALSE(asset.mediaLoaded());
    EXPECT_EQ(state().mediaFrees, 1);
}

// An asset that, reading or writing its media, asks through its callback to have them read again or let go
// of is refused, where the host read or wrote them again within the call without end.
TEST_F(ZorbAssetTest, AnAssetThatAsksForItsMediaAgainWhileTheyMoveIsRefused) {
    struct AskingAsset : StoredAsset {
        KovResult loadMediaFromStorage() override {
            if (++reads < 3) answers.push_back(reloadMedia());
            if (reads < 3) answers.push_back(flush());
            return StoredAsset::loadMediaFromStorage();
        }
        KovResult storeMedia() override {
            if (++writes < 3) answers.push_back(flush());
            if (writes < 3) answers.push_back(reloadMedia());
            return StoredAsset::storeMedia();
        }
        // As a plug-in's media size may call back.
        void mediaSizeChanged() override {
            if (asksWhenMeasured && ++measures < 3) answers.push_back(reloadMedia());
        }
        int reads = 0, writes = 0, measures = 0;
        bool asksWhenMeasured = false;
        std::vector<KovResult> answers;
    } asset;
    ASSERT_EQ(asset.create(*type_), KOV_OK);
    ASSERT_EQ(asset.newMedia(0), KOV_OK);
    EXPECT_EQ(asset.writes, 1);
    EXPECT_EQ(asset.answers, (std::vector<KovResult>{KOV_E_WRONG_STATE, KOV_E_WRONG_STATE}));
    EXPECT_TRUE(asset.mediaLoaded());
    EXPECT_EQ(asset.dirty(), 0u);

    asset.answers.clear();
    ASSERT_EQ(asset.reloadMedia(), KOV_OK);
    EXPECT_EQ(asset.reads, 1);
    EXPECT_EQ(asset.answers, (std::vector<KovResult>{KOV_E_WRONG_STATE, KOV_E_WRONG_STATE}));
    EXPECT_TRUE(asset.mediaLoaded());
    EXPECT_EQ(asText(asset.media), "dot");
    // Outside those calls both are done as asked.
    asset.changed(KOV_ASSET_CHANGED_MEDIA);
    asset.answers.clear();
    EXPECT_EQ(asset.flush(), KOV_OK);
    EXPECT_EQ(asset.writes, 2);
    EXPECT_FALSE(asset.mediaLoaded());
    EXPECT_EQ(asset.dirty(), 0u);

    // So is one asked from inside a load or a free, however the asset is reached meanwhile.
    asset.asksWhenMeasured = true;
    asset.answers.clear();
    ASSERT_EQ(asset.loadMedia(), KOV_OK);
    ASSERT_EQ(asset.freeMedia(), KOV_OK);
    EXPECT_EQ(asset.measures, 2);
    // The read asks twice, then the load's measure and the free's.
    EXPECT_EQ(asset.answers, std::vector<KovResult>(4, KOV_E_WRONG_STATE));
    EXPECT_EQ(asset.reads, 2);
    EXPECT_FALSE(asset.mediaLoaded());
}

// An instance that calls back from inside what it hears is not told again: the flags it marks are kept, and
// a broadcast it sends is refused, where the host told it again without end.
TEST_F(ZorbAssetTest, InstancesCallingBackFromWhatTheyHearAreNotToldAgain) {
    StoredAsset asset;
    ASSERT_EQ(asset.create(*type_), KOV_OK);
    ASSERT_EQ(asset.newMedia(0), KOV_OK);
    KovPtr<KovSpriteInstance> sprite;
    ASSERT_EQ(asset.newSprite(sprite), KOV_OK);
    state().reenters = 100;
    asset.changed(KOV_ASSET_CHANGED_MEDIA);
    EXPECT_EQ(state().reentries, 1);
    EXPECT_EQ(state().lastReentry, KOV_OK);
    EXPECT_EQ(state().events, 1);
    EXPECT_EQ(asset.dirty(), uint32_t(KOV_ASSET_CHANGED_MEDIA | KOV_ASSET_CHANGED_PROPERTIES));

    state().reentries = 0;
    ASSERT_TRUE(asset.broadcast(7, 8));
    EXPECT_EQ(state().reentries, 1);
    EXPECT_EQ(state().lastReentry, KOV_E_WRONG_STATE);
    EXPECT_EQ(state().broadcasts, 1);
    EXPECT_EQ(state().lastBroadcast[1], 8);
    EXPECT_EQ(asset.dropSprite(sprite.get()), KOV_OK);
}

TEST_F(ZorbAssetTest, SpritesHoldAUseHearChangesAndBroadcastsAndAreDroppedOnce) {
    StoredAsset asset;
    ASSERT_EQ(asset.create(*type_), KOV_OK);
    ASSERT_EQ(asset.newMedia(0), KOV_OK);
    KovPtr<KovSpriteInstance> sprite;
    ASSERT_EQ(asset.newSprite(sprite), KOV_OK);
    EXPECT_EQ(asset.uses, 1);
    EXPECT_EQ(state().instances, 1);
    asset.changed(KOV_ASSET_CHANGED_PROPERTIES);
    ASSERT_EQ(state().events, 1);
    EXPECT_EQ(state().eventKinds[0], KOV_SPRITE_EVENT_ASSET_CHANGED);
    ASSERT_TRUE(asset.broadcast(7, 8));
    EXPECT_EQ(state().broadcasts, 1);
    EXPECT_EQ(state().lastBroadcast[1], 8);
    EXPECT_EQ(asset.dropSprite(sprite.get()), KOV_OK);
    EXPECT_EQ(asset.dropSprite(sprite.get()), KovResult(1));
    EXPECT_EQ(asset.uses, 0);
    sprite.reset();
    EXPECT_EQ(state().instances, 0);
}

// What a sprite does when told of a change can have the piece drop it or make another of the same asset:
// the instances told are those there when the change began, less those dropped, each held while told.
TEST_F(ZorbAssetTest, ASpriteDroppedOrMadeWhileTheInstancesAreToldLeavesTheRestTold) {
    for (const bool makesOne : {false, true}) {
        SCOPED_TRACE(makesOne ? "dropped and made" : "dropped");
        state().events = 0;
        StoredAsset asset;
        ASSERT_EQ(asset.create(*type_), KOV_OK);
        ASSERT_EQ(asset.newMedia(0), KOV_OK);
        KovPtr<KovSpriteInstance> older, newer, made;
        ASSERT_EQ(asset.newSprite(older), KOV_OK);
        ASSERT_EQ(asset.newSprite(newer), KOV_OK);
        SpriteHostHooks& hooks = spriteHostHooks();
        const SpriteHostHooks kept = hooks;
        int asked = 0;
        hooks.running = [&] {
            // The newest is told first; it is dropped in its own call, and a third instance may be made.
            if (asked++ == 0) {
                EXPECT_EQ(asset.dropSprite(newer.get()), KOV_OK);
                newer.reset();
                if (makesOne) {
                    EXPECT_EQ(asset.newSprite(made), KOV_OK);
                }
            }
            return false;
        };
        asset.changed(KOV_ASSET_CHANGED_PROPERTIES);
        hooks = kept;
        EXPECT_EQ(state().events, 2);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(asset.spriteCount(), makesOne ? 2u : 1u);
        EXPECT_EQ(state().instances, makesOne ? 2 : 1);
        for (KovPtr<KovSpriteInstance>* sprite : {&older, &made}) {
            if (!*sprite) continue;
            EXPECT_EQ(asset.dropSprite(sprite->get()), KOV_OK);
            sprite->reset();
        }
        EXPECT_EQ(asset.uses, 0);
        EXPECT_EQ(state().instances, 0);
    }
}

TEST_F(ZorbAssetTest, ThePluginsCallbackReachesItsWrapperAndNothingOnceItIsGone) {
    KovPtr<KovAssetChanges2> changes;
    {
        StoredAsset asset;
        ASSERT_EQ(asset.create(*type_), KOV_OK);
        ASSERT_EQ(asset.newMedia(0), KOV_OK);
        KovPtr<KovAssetOwner> owner = kovMake<KovAssetOwner>(CLSID_KovAssetCallback, IID_KovAssetOwner);
        ASSERT_TRUE(owner);
        {
            // Only while the host lends it; any other address, as a plug-in could give, is refused.
            EXPECT_EQ(owner->SetOwner(owner.get(), &asset), KOV_E_BAD_ARGUMENT);
            const KovHostLoan loan(&asset);
            EXPECT_EQ(owner->SetOwner(owner.get(), &asset), KOV_OK);
        }
        EXPECT_EQ(owner->SetOwner(owner.get(), nullptr), KOV_E_BAD_ARGUMENT);
        changes = owner.query<KovAssetChanges2>(IID_KovAssetChanges2);
        ASSERT_TRUE(changes);
        ASSERT_EQ(changes->AddChangeFlags(changes.get(), KOV_ASSET_CHANGED_MEDIA), KOV_OK);
        int32_t flags = 0;
        ASSERT_EQ(changes->GetChangeFlags(changes.get(), &flags), KOV_OK);
        EXPECT_EQ(flags, KOV_ASSET_CHANGED_MEDIA);
        // Flags asked for where nothing can be written are refused, where the program fell.
        static const int32_t kReadOnly = 0;
        EXPECT_EQ(changes->GetChangeFlags(changes.get(), const_cast<int32_t*>(&kReadOnly)),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(changes->GetChangeFlags(changes.get(), reinterpret_cast<int32_t*>(uintptr_t(16))),
                  KOV_E_BAD_ARGUMENT);
        ASSERT_EQ(changes->FlushMedia(changes.get()), KOV_OK);
        EXPECT_FALSE(asset.mediaLoaded());
        const KovHostLoan none(nullptr);
        owner->SetOwner(owner.get(), nullptr);
    }
    // Every call of a callback whose wrapper is gone says so, the read of the run-time flag included.
    KovPtr<KovAssetMediaLink> link = changes.query<KovAssetMediaLink>(IID_KovAssetMediaLink);
    ASSERT_TRUE(link);
    int32_t flags = 0;
    for (const KovResult answer :
         {changes->GetChangeFlags(changes.get(), &flags), changes->AddChangeFlags(changes.get(), 1),
          changes->NotifyInstances(changes.get(), 1, 2), changes->ForgetDefaultRect(changes.get()),
          changes->ReloadMedia(changes.get()), changes->FlushMedia(changes.get()), link->IsLinked(link.get()),
          link->SetFlag14(link.get(), 1), link->GetFlag14(link.get())})
        EXPECT_EQ(answer, KOV_E_WRONG_STATE);
}

// Each call of the asset that fails hands its own result back, gives back every use it took and leaves the
// loaded and changed flags as they were, so that the next attempt repeats it.
TEST_F(ZorbAssetTest, ACallThatThePluginFailsIsPassedOnAndChangesNothing) {
    StoredAsset made;
    ASSERT_EQ(made.create(*type_), KOV_OK);
    ASSERT_EQ(made.newMedia(0), KOV_OK);
    const KovResult kFailure = KovResult(0x80041234);
    const auto loaded = [](StoredAsset& asset) { return asset.loadProps() | asset.loadMedia(); };
    const auto newSprite = [](StoredAsset& asset) {
        KovPtr<KovSpriteInstance> sprite;
        const KovResult result = asset.newSprite(sprite);
        if (result == KOV_OK) {
            EXPECT_EQ(asset.dropSprite(sprite.get()), KOV_OK);
        }
        return result;
    };
    struct Case {
        int32_t slot;
        std::function<KovResult(StoredAsset&)> prepare;
        std::function<KovResult(StoredAsset&)> call;
        bool repeats = true;
    };
    const Case cases[] = {
        {3, loaded,
         [](StoredAsset& asset) {
             Value out(7);
             const KovResult result = asset.getProp(symIntern("radius"), out);
             if (result != KOV_OK) {
                 EXPECT_TRUE(out.isEmpty());
             }
             return result;
         }},
        {4, loaded, [](StoredAsset& asset) { return asset.setProp(symIntern("radius"), Value(30)); }},
        {5, loaded,
         [](StoredAsset& asset) {
             Value out(7);
             const std::vector<Value> args{Value(5)};
             const KovResult result = asset.call(symIntern("grow"), args, out);
             if (result != KOV_OK) {
                 EXPECT_TRUE(out.isEmpty());
             }
             return result;
         }},
        {8, loaded,
         [](StoredAsset& asset) {
             Rect rect;
             return asset.bounds(rect);
         }},
        {9, loaded, [](StoredAsset& asset) { return asset.newMedia(0); }},
        {11, [](StoredAsset& asset) { return asset.loadProps(); },
         [](StoredAsset& asset) { return asset.loadMedia(); }},
        {11, [](StoredAsset& asset) { return asset.loadProps(); },
         [](StoredAsset& asset) { return asset.edit(); }},
        {11, [](StoredAsset& asset) { return asset.loadProps(); }, newSprite},
        {16, [](StoredAsset&) { return KOV_OK; }, [](StoredAsset& asset) { return asset.loadProps(); }},
        {20, loaded, newSprite},
        {21, loaded, [](StoredAsset& asset) { return asset.edit(); }},
        {22, loaded,
         [](StoredAsset& asset) {
             const KovResult result = asset.editProps();
             if (result == KOV_OK) {
                 EXPECT_EQ(asset.finishEdit(false), KOV_OK);
             }
             return result;
         }},
        {23, [&](StoredAsset& asset) { return loaded(asset) | asset.editProps(); },
         [](StoredAsset& asset) { return asset.finishEdit(true); }, false},
        {25, loaded,
         [](StoredAsset& asset) {
             return asset.thumbnail(nullptr, Rect{0, 0, 32, 32});
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.slot);
        StoredAsset asset;
        asset.props = made.props;
        asset.media = made.media;
        ASSERT_EQ(asset.create(*type_), KOV_OK);
        ASSERT_EQ(each.prepare(asset), KOV_OK);
        const bool media = asset.mediaLoaded(), props = asset.propsLoaded();
        const uint32_t dirty = asset.dirty();
        state().failSlot = each.slot;
        state().failResult = kFailure;
        EXPECT_EQ(each.call(asset), kFailure);
        state().failSlot = 0;
        EXPECT_EQ(asset.uses, 0);
        EXPECT_EQ(asset.spriteCount(), 0u);
        EXPECT_EQ(asset.mediaLoaded(), media);
        EXPECT_EQ(asset.propsLoaded(), props);
        EXPECT_EQ(asset.dirty(), dirty);
        if (each.repeats) {
            EXPECT_EQ(each.call(asset), KOV_OK);
        }
        EXPECT_EQ(asset.uses, 0);
    }
}

}  // namespace
}  // namespace loom
