// Bringing the records of icons into memory ahead of their use, and dropping them again.

#include "components/media/kept_files.h"
#include "components/media/media_ref.h"
#include "components/media/media_sprites.h"
#include "components/services/download_table.h"
#include "components/sprites/sprite_assets.h"
#include "core/memory.h"
#include "engine/executors/movie_making.h"
#include "engine/objects/runtime_object.h"
#include "engine/sound/sound_playback.h"
#include "engine/sound/sound_source.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/screen/host.h"
#include "lang/functions/binding.h"
#include "media/movies/kept_movies.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/record_cache.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

constexpr int64_t kMemoryKeptFree = 65536;

bool isMedium(IconId icon) { return iconType(icon) == IconType::Movie || iconType(icon) == IconType::Sound; }

/// The icon and all that it holds, but for its own responses, paths or pages and the branches of any medium.
std::vector<IconId> iconsLoadedWith(IconId root) {
    std::vector<IconId> icons;
    if (!iconIsValid(root)) return icons;
    iconWalkSubtree(root, [&](IconId icon) {
        if (iconParent(icon) == root && iconIsAttached(icon)) return IconWalkStep::SkipChildren;
        icons.push_back(icon);
        return isMedium(icon) ? IconWalkStep::SkipChildren : IconWalkStep::Descend;
    });
    return icons;
}

/// The files that an icon's media link: a Sound icon's own, or those of the sprites of a picture.
std::vector<FileRef> linkedFilesOf(IconId icon) {
    std::vector<FileRef> files;
    const auto add = [&](const std::optional<FileRef>& file) {
        if (file) files.push_back(*file);
    };
    const IconId owner = libResolveIcon(icon);
    if (iconType(icon) == IconType::Sound) {
        if (const std::optional<MediaElement> element = exSoundElement(owner)) {
            if (element->isLinked()) add(element->ref()->file());
        } else if (exSoundIsLinked(owner)) {
            add(MediaLink(owner, exSoundPathTag(owner)).file());
        }
    } else if (iconHasContentRecord(icon)) {
        const Bytes picture = rmCopyRecord(libResolvedIconMedia(icon)).valueOr({});
        static_cast<void>(pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
            if (embedded.kind != PigOpcode::Sprite) return PigError::None;
            const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon, embedded.crop);
            if (element && element->isLinked()) add(element->ref()->file());
            return PigError::None;
        }));
    }
    return files;
}

/// An address is fetched now, and what comes is kept for the run of the program; like a file, it counts
/// against the budget, and what does not fit is not kept.
bool keepAddress(const FileRef& file, int64_t& budget) {
    const std::string url = fileRefGetPath(file);
    if (inetDownloadFind(url)) return true;
    if (budget <= 0) return false;
    const Result<Bytes> bytes = mediaFileBytes(file);
    // An address that sent more than memory holds has run out of it; one that sent nothing is no failure.
    if (!bytes) return bytes.error() != Error::OutOfMemory;
    const auto size = int64_t(bytes->size());
    if (size > budget) {
        static_cast<void>(inetDownloadDrop(url));
        return false;
    }
    budget -= size;
    return true;
}

bool keepLinkedFiles(IconId icon, int64_t& budget) {
    for (const FileRef& file : linkedFilesOf(icon)) {
        if (!(fileRefIsUrl(file) ? keepAddress(file, budget) : mediaKeepFile(file, budget))) return false;
    }
    return true;
}

// Each of these counts the budget down, and answers false when that does not suffice. A record that cannot be
// read is reported when it is used.

bool loadRecord(RecordId record, int64_t& budget) {
    if (rmRecordIsCached(record)) return true;
    const auto size = int64_t(rmRecordSize(record));
    if (size > budget) return false;
    budget -= size;
    (void)rmGetRecord(record);
    return true;
}

/// A sprite's asset, with its media once, as it comes from its record when it has one.
bool loadSprite(IconId icon, int64_t& budget) {
    SpriteAssetNode* node = nullptr;
    if (spriteGetAsset(icon, SpriteNewMedia::Engine, &node) != KOV_OK || node->mediaLoaded()) return true;
    const RecordId stored = libResolvedIconMedia(icon);
    const int64_t size = stored ? int64_t(rmRecordSize(stored)) : 0;
    if (size > budget) return false;
    budget -= size;
    (void)node->loadMedia();
    return true;
}

bool loadIcon(IconId icon, bool withLinkedFiles, int64_t& budget) {
    if (iconType(icon) == IconType::Sprite) return loadSprite(icon, budget);
    if (withLinkedFiles && iconType(icon) != IconType::Movie && !keepLinkedFiles(icon, budget)) return false;
    if (iconHasContentRecord(icon))
        return pigDrawRecordCached(libResolvedIconMedia(icon), {}, {.budget = &budget}) !=
               PigError::OverBudget;
    if (!isMedium(icon)) return true;
    // A driver movie is opened, ready for the presentation to take over.
    if (iconType(icon) == IconType::Movie && iconPropHas(libResolveIcon(icon), PropertyTag::ExternalMovie)) {
        // One on the screen is open already, and is kept once it goes; one that cannot be opened is
        // reported when it shows.
        if (exFindObject(icon)) {
            xmoKeepShownMovie(icon);
        } else {
            static_cast<void>(
                xmoOpenIconMovie(icon, [icon](const FileRef& found) { exKeepFoundMovieFile(icon, found); }));
        }
        return true;
    }

    const ChunkList chunks = iconRecordListGet(libResolveIcon(icon)).value_or(ChunkList());
    for (size_t chunk = 1; chunk <= chunkListCount(chunks); ++chunk) {
        if (!loadRecord(chunkRecordId(chunks, chunk), budget)) return false;
    }
    return true;
}

/// How many icons were loaded; negative when memory ran out. Unless the option is given and not 1, the files
/// that icons other than movies link are read into memory too.
int preload(IconId root, std::optional<int32_t> option) {
    const bool withLinkedFiles = !option || *option == 1;
    // The media of sprites not in use may go to make room for others, but are not room themselves.
    int64_t budget = memBudget() - int64_t(rmTotalRecordBytes() - rmPurgeableBytes()) -
                     int64_t(spritePurgeableTotal()) - mediaKeptBytes() - kMemoryKeptFree;
    int count = 0;
    for (const IconId icon : iconsLoadedWith(root)) {
        // Loading a large piece takes a while, in which no task runs: the sound that plays is looked after.
        if (screenHooks().pollSound) screenHooks().pollSound();
        if (!loadIcon(icon, withLinkedFiles, budget)) return -count;
        ++count;
    }
    return count;
}

/// Lets go of the records that a picture's bitmaps lie in, and those of the media imported into it.
class BitmapDropper : public PigReader {
public:
    explicit BitmapDropper(IconId icon) : PigReader(libResolvedIconMedia(icon).file()), icon_(icon) {}

private:
    PigError onBitmap(const PigBitmapHead& head) override {
        if (head.record) rmDiscardRecord(*head.record);
        return PigError::None;
    }

    PigError onEmbedded(const PigEmbedded& embedded) override {
        if (embedded.kind != PigOpcode::Sprite) return PigError::None;
        const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon_, embedded.crop);
        if (element && element->ref()) {
            if (const RecordId held = element->ref()->heldRecord()) rmDiscardRecord(held);
        }
        return PigError::None;
    }

    IconId icon_;
};

/// A sprite's asset goes unless it is in use (a sprite shows it, or its editing is open); what it changed is
/// stored first, and one whose change cannot be stored stays, keeping the change for the next save.
void unloadSprite(IconId icon) {
    SpriteAssetNode* node = spriteTableFind(icon);
    if (!node || node->uses() > 0) return;
    if (node->saveMedia() != KOV_OK || node->saveProps() != KOV_OK) return;
    spriteReleaseIcons({&icon, 1});
}

void unloadIcon(IconId icon) {
    // The sound that plays keeps what it plays from.
    if (iconType(icon) == IconType::Sound && exSoundIsPlaying() && exSoundPlayingIcon() == icon) return;
    std::ranges::for_each(linkedFilesOf(icon), mediaForgetFile);
    if (iconType(icon) == IconType::Movie) xmoCloseIconMovie(icon);
    if (iconType(icon) == IconType::Sprite) unloadSprite(icon);
    if (isMedium(icon)) iconRecordsDiscard(libResolveIcon(icon));
    if (!iconHasContentRecord(icon)) return;
    const RecordId content = libResolvedIconMedia(icon);
    if (iconType(icon) != IconType::Sprite) (void)BitmapDropper(icon).read(rmCopyRecord(content).valueOr({}));
    cacheRemoveKey(content);
    rmDiscardRecord(content);
}

void unload(IconId root) {
    if (root == kEveryIcon) {
        spriteSaveAll();
        spriteDropUnused();
        xmoCloseIconMovie({});
        mediaForgetAllFiles();
        cacheFlush();
        rmPurgeAll();
    } else {
        std::ranges::for_each(iconsLoadedWith(root), unloadIcon);
    }
}

}  // namespace

void bindLoadingFunctions() {
    sysfnBind(SysFn::Preload, preload);
    sysfnBind(SysFn::NetPreload, preload);
    sysfnBind(SysFn::Unload, unload);
}

}  // namespace loom
