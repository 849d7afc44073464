// Bringing the records of icons into memory ahead of their use, and dropping them again.

#include "core/memory.h"
#include "engine/objects/runtime_object.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_reader.h"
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

bool loadIcon(IconId icon, int64_t& budget) {
    if (iconType(icon) == IconType::Sprite) return loadRecord(libResolvedIconMedia(icon), budget);
    if (iconHasContentRecord(icon))
        return pigDrawRecordCached(libResolvedIconMedia(icon), {}, {.budget = &budget}) !=
               PigError::OverBudget;
    if (!isMedium(icon)) return true;
    // A driver movie is opened, ready for the presentation to take over.
    if (iconType(icon) == IconType::Movie && iconPropHas(icon, PropertyTag::ExternalMovie)) {
        // One on the screen is open already; one that cannot be opened is reported when it shows.
        if (!exFindObject(icon)) static_cast<void>(xmoOpenIconMovie(icon));
        return true;
    }

    const ChunkList chunks = iconRecordListGet(libResolveIcon(icon)).value_or(ChunkList());
    for (size_t chunk = 1; chunk <= chunkListCount(chunks); ++chunk) {
        if (!loadRecord(chunkRecordId(chunks, chunk), budget)) return false;
    }
    return true;
}

/// How many icons were loaded; negative when memory ran out.
int preload(IconId root) {
    int64_t budget = memBudget() - int64_t(rmTotalRecordBytes() - rmPurgeableBytes()) - kMemoryKeptFree;
    int count = 0;
    for (const IconId icon : iconsLoadedWith(root)) {
        if (!loadIcon(icon, budget)) return -count;
        ++count;
    }
    return count;
}

class BitmapDropper : public PigReader {
public:
    using PigReader::PigReader;

private:
    PigError onBitmap(const PigBitmapHead& head) override {
        if (head.record) rmDiscardRecord(*head.record);
        return PigError::None;
    }
};

void unloadIcon(IconId icon) {
    if (iconType(icon) == IconType::Movie) xmoCloseIconMovie(icon);
    if (isMedium(icon)) iconRecordsDiscard(libResolveIcon(icon));
    if (!iconHasContentRecord(icon)) return;
    const RecordId content = libResolvedIconMedia(icon);
    if (iconType(icon) != IconType::Sprite)
        (void)BitmapDropper(content.file()).read(rmCopyRecord(content).valueOr({}));
    cacheRemoveKey(content);
    rmDiscardRecord(content);
}

void unload(IconId root) {
    if (root == kEveryIcon) {
        xmoCloseIconMovie({});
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
