#include "engine/sound/sound_import.h"

#include <algorithm>
#include <functional>

#include "components/media/media_element.h"
#include "components/services/viewer_service.h"
#include "engine/sound/sound_playback.h"
#include "engine/sound/sound_source.h"
#include "engine/tracking/stored_expression.h"
#include "storage/document/course.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/link_resolve.h"
#include "storage/references/reference_update.h"

namespace loom {
namespace {

std::vector<PropertyTag> mediaLinksOf(IconId icon) {
    std::vector<PropertyTag> tags = iconPropTags(icon);
    std::erase_if(tags, [](PropertyTag tag) { return !isMediaFileTag(tag); });
    return tags;
}

void dropMediaLinks(IconId icon, const std::vector<PropertyTag>& tags) {
    for (const PropertyTag tag : tags) {
        static_cast<void>(iconPropDelete(icon, tag));
        static_cast<void>(iconPropDelete(icon, dependencyTagOf(tag)));
    }
}

Error storeElement(IconId icon, const MediaElement& element) {
    const Result<Bytes> stored = element.write();
    if (!stored) return stored.error();
    return iconPropSet(icon, PropertyTag::SoundInfo, *stored);
}

/// The records of the icon's sound before an import, and their list as it is stored.
struct FormerRecords {
    ChunkList list;
    Bytes stored;
};

/// Takes the records out of the icon's list, so that a new sound can take the list while they stay; they go
/// only once the new sound is stored. A damaged list stays where it is.
FormerRecords takeFormerRecords(IconId icon) {
    FormerRecords former{iconRecordListGet(icon).value_or(ChunkList{}),
                         copyOf(iconPropView(icon, PropertyTag::DataRecords))};
    if (!former.list.records.empty()) static_cast<void>(iconRecordListStore(icon, {}));
    return former;
}

/// What a failed import made goes, and the icon has its sound records, links and linked mark as they were.
void restoreFormerSound(IconId icon, const FormerRecords& former, const std::vector<PropertyTag>& formerLinks,
                        bool wasLinked) {
    if (std::optional<ChunkList> made = iconRecordListGet(icon)) {
        std::erase_if(made->records,
                      [&](uint16_t number) { return std::ranges::count(former.list.records, number) > 0; });
        chunkListDeleteAll(*made);
    }
    std::vector<PropertyTag> madeLinks = mediaLinksOf(icon);
    std::erase_if(madeLinks, [&](PropertyTag tag) { return std::ranges::count(formerLinks, tag) > 0; });
    dropMediaLinks(icon, madeLinks);
    static_cast<void>(iconSetMediaLinked(icon, wasLinked));
    static_cast<void>(iconPropSet(icon, PropertyTag::DataRecords, former.stored));
}

/// The icon plays at its normal rate. One that has no room for the expression that says so loses the rate it
/// had, which the new sound would otherwise play at; without one it plays at its normal rate all the same.
void playAtNormalRate(IconId icon) {
    if (!failed(exStoreExpression(icon, PropertyTag::SoundRate, kNormalRateText))) return;
    const ReferenceUpdate references(icon);
    static_cast<void>(iconPropDelete(icon, PropertyTag::SoundRate));
    static_cast<void>(iconPropDelete(icon, dependencyTagOf(PropertyTag::SoundRate)));
}

/// The icon's sound becomes what `fill` gives its element. An icon that has an element keeps its name; the
/// records and files that the icon's sound had go once the new sound is whole and stored.
Error importSound(IconId icon, bool link, const std::function<Error(MediaElement&)>& fill) {
    std::optional<MediaElement> element = exSoundElement(icon);
    const std::vector<PropertyTag> formerLinks = mediaLinksOf(icon);
    if (element) {
        static_cast<void>(element->takeRef());
    } else {
        element.emplace(icon);
    }
    element->playRate = kNormalPlayRate;
    element->playCount = kPlayOnce;
    const bool wasLinked = iconHasMediaLink(icon);
    FormerRecords former = takeFormerRecords(icon);
    Error error = fill(*element);
    if (!failed(error)) error = iconSetMediaLinked(icon, link);
    if (!failed(error)) error = storeElement(icon, *element);
    if (failed(error)) {
        restoreFormerSound(icon, former, formerLinks, wasLinked);
        return error;
    }
    dropMediaLinks(icon, formerLinks);
    // A linked sound keeps none of its own.
    if (link) static_cast<void>(iconRecordsDelete(icon));
    const ChunkList kept = iconRecordListGet(icon).value_or(ChunkList{});
    std::erase_if(former.list.records,
                  [&](uint16_t number) { return std::ranges::count(kept.records, number) > 0; });
    chunkListDeleteAll(former.list);
    playAtNormalRate(icon);
    // What plays of the sound it had, through the icon or an icon linked to it, is heard no more.
    if (const IconId playing = exSoundPlayingIcon();
        playing && libResolveIcon(playing) == libResolveIcon(icon))
        exSoundStop(true);
    return Error::None;
}

}  // namespace

Error exSoundImport(IconId icon, const FileRef& file, bool link) {
    // A file that is no sound, as it would play, changes nothing.
    const Result<Bytes> bytes = mediaRefTemporary(file)->playingMedia();
    if (!bytes) return bytes.error();
    if (const Result<StoredSound> sound = storedSoundFromFile(*bytes); !sound) return sound.error();
    // Named from the course's folder, as a linked picture is, so that the two move together.
    const FileRef named = courseRelativeRef(file, icon.file());
    return importSound(
        icon, link, [&](MediaElement& element) { return element.loadFile(named, !link, /*asSound=*/true); });
}

Error exSoundImportData(IconId icon, ByteView bytes) {
    if (const Result<StoredSound> sound = storedSoundFromFile(bytes); !sound) return sound.error();
    const Result<const ViewerReader*> reader = viewerIdentify(bytes);
    if (!reader) return reader.error();
    return importSound(icon, false, [&](MediaElement& element) {
        return element.loadData(bytes, (*reader)->format, MediaRefKind::Sound);
    });
}

Error exSoundLinkTo(IconId icon, PropertyTag tag) {
    MediaElement element = exSoundElement(icon).value_or(MediaElement(icon));
    std::unique_ptr<MediaRef> linked = mediaRefNew(MediaRefKind::LinkedFile);
    static_cast<void>(linked->open(icon, tag));
    element.setRef(std::move(linked));
    return storeElement(icon, element);
}

}  // namespace loom
