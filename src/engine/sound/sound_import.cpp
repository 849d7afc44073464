#include "engine/sound/sound_import.h"

#include <functional>

#include "components/media/media_element.h"
#include "components/services/viewer_service.h"
#include "engine/sound/sound_source.h"
#include "engine/tracking/stored_expression.h"
#include "storage/document/course.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"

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

/// The icon's sound becomes what `fill` gives its element. An icon that has an element keeps its name; the
/// files that the icon was linked to go once the new sound is whole.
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
    if (const Error error = fill(*element); failed(error)) return error;
    if (const Error error = storeElement(icon, *element); failed(error)) return error;
    dropMediaLinks(icon, formerLinks);
    // A linked sound keeps none of its own.
    if (link) static_cast<void>(iconRecordsDelete(icon));
    static_cast<void>(exStoreExpression(icon, PropertyTag::SoundRate, kNormalRateText));
    return iconSetMediaLinked(icon, link);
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
