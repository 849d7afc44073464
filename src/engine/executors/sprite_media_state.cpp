// What every loaded sprite asset keeps of its media through its media interface goes with a saved run: a
// table of the icons and where each one's data begin in one block, and the block. A resumed run gives each
// Sprite icon's asset its data back.
#include "engine/executors/sprite_media_state.h"

#include <vector>

#include "components/core/kov_result.h"
#include "components/sprites/sprite_assets.h"
#include "engine/motion/motion_task.h"
#include "engine/state/state_slots.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

constexpr size_t kDescriptorSize = 4;
constexpr size_t kEntrySize = 6;  ///< i16 icon number, i32 offset of its media in the block.

struct SavedMedia {
    StateSlot table = StateSlot::None;
    StateSlot media = StateSlot::None;
} saved;

class SpritesModule : public RuntimeModule {
public:
    size_t descriptorSize() const override { return kDescriptorSize; }

    /// The steps that sprites and plug-ins hear follow the new run's tempo, not the one the last run set.
    Error initialise(bool) override {
        saved = {};
        exApplyGlobalTempo();
        return Error::None;
    }

    Error save(ByteWriter& descriptor) override {
        exSlotDelete(saved.table);
        exSlotDelete(saved.media);
        ByteWriter table;
        ByteWriter media;
        // An asset may have the piece make or let go of assets as it writes: each is found again by its icon.
        std::vector<IconId> icons;
        for (const SpriteAssetNode* node : spriteTableNodes()) icons.push_back(node->icon());
        for (const IconId icon : icons) {
            SpriteAssetNode* node = spriteTableFind(icon);
            if (!node) continue;
            table.i16(int16_t(icon.number())).i32(int32_t(media.size()));
            // Media that are not loaded are unchanged, and come back from where they are kept.
            if (!node->asset() || !node->mediaLoaded()) continue;
            const Result<Bytes, KovResult> kept = node->keptMedia();
            if (!kept) return kovResultToError(kept.error());
            media.bytes(*kept);
        }
        // The last entry holds where the block ends.
        table.i16(0).i32(int32_t(media.size()));
        Error error = exSlotStore(saved.table, table.take());
        if (!failed(error)) error = exSlotStore(saved.media, media.take());
        descriptor.u16(raw(saved.table)).u16(raw(saved.media));
        return error;
    }

    /// What does not fit, or belongs to no Sprite icon, is passed over. The steps that sprites hear keep
    /// the tempo that the resumed run had, whatever becomes of their media.
    Error restore(ByteReader& descriptor) override {
        exApplyGlobalTempo();
        saved = {.table = StateSlot(descriptor.u16()), .media = StateSlot(descriptor.u16())};
        const Result<Bytes> table = exSlotGet(saved.table);
        const Result<Bytes> media = exSlotGet(saved.media);
        if (!table || !media) return kUnusableState;
        ByteReader entries(*table);
        const size_t count = table->size() / kEntrySize;
        for (size_t entry = 0; entry + 1 < count; ++entry) {
            const IconId icon = topIcon(kCourseFile).withNumber(uint16_t(entries.i16()));
            const int64_t start = entries.i32();
            ByteReader next(ByteView(*table).subspan((entry + 1) * kEntrySize));
            const int64_t end = next.skip(2).i32();
            if (start < 0 || end <= start || size_t(end) > media->size() || !iconIsValid(icon) ||
                iconType(icon) != IconType::Sprite)
                continue;
            SpriteAssetNode* node = nullptr;
            if (spriteGetAsset(icon, SpriteNewMedia::Engine, &node) != KOV_OK) continue;
            (void)node->giveKeptMedia(ByteView(*media).subspan(size_t(start), size_t(end - start)));
        }
        return Error::None;
    }

    void stop() override {
        exSlotDelete(saved.table);
        exSlotDelete(saved.media);
        release();
    }

    void release() override { saved = {}; }
};

}  // namespace

void exSpritesReleaseAll() { spriteReleaseStored(); }

void exSpritesDrop(std::span<const IconId> icons) { spriteReleaseIcons(icons); }

RuntimeModule& exModSprites() {
    static SpritesModule module;
    return module;
}

}  // namespace loom
