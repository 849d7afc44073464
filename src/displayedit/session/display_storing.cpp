#include "displayedit/session/display_storing.h"

#include "components/media/media_sprites.h"
#include "components/media/plugin_sprites.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/session/linked_picture.h"
#include "displayedit/tools/tools.h"
#include "displayedit/typing/editable_text.h"
#include "graphics/display/picture_objects.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_hit_test.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_records.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"
#include "text/search/word_index.h"

namespace loom {
namespace {

bool cannotEdit(Error error) {
    alertShow(Alert::CannotEditDisplay, CannotEditDisplayMessage::Reason, fileErrorText(error));
    return false;
}

bool cannotEdit(PigError error) {
    if (isTooManyObjects(error)) {
        alertShow(Alert::CannotEditDisplay, CannotEditDisplayMessage::TooManyObjects);
    } else if (error == PigError::MissingRecord || error == PigError::Damaged) {
        alertShow(Alert::CannotEditDisplay, CannotEditDisplayMessage::BadData);
    } else {
        cannotEdit(pigErrorAlert(error));
    }
    return false;
}

/// Deleting makes the list shorter, so it does not fail.
void deleteExpression(IconId icon, PropertyTag tag) {
    static_cast<void>(iconPropDelete(icon, tag));
    static_cast<void>(iconPropDelete(icon, dependencyTagOf(tag)));
}

/// The expressions of the edited texts take the place of those that the icon holds.
Error storeExpressions(IconId icon) {
    for (const PropertyTag tag : iconPropTags(icon)) {
        if (tagIsBetween(tag, PropertyTag::FirstObjectExpression, PropertyTag::LastObjectExpression))
            deleteExpression(icon, tag);
    }
    Error error = Error::None;
    PropertyTag next = PropertyTag::FirstObjectExpression;
    dispForEachOfKind<EditableText>(tbEditedList(), [&](EditableText& text) {
        text.refreshFields(PigFieldMode::Nothing);
        if (!failed(error)) error = embedStoreCodeWithIcon(text.text(), icon, next);
    });
    return error;
}

/// No bytes for a display without objects.
Result<Bytes> encodeDisplay(IconId icon) {
    if (const Error error = storeExpressions(icon); failed(error)) return error;
    if (tbEditedList().empty()) return Bytes();
    tbRefitGroups();
    const auto encode = [&] { return objToPig(tbEditedList(), icon.file(), EncodeOption::BitmapsInRecords); };
    // Once the disk has refused a bitmap, the file keeps its records in memory.
    Result<Bytes> picture = encode();
    return picture ? std::move(picture) : encode();
}

/// The media files that the sprites of a picture name, by the tags of their paths.
struct NamedMediaFiles {
    std::vector<PropertyTag> tags;
    bool anyLinked = false;
    /// A plug-in's sprite may name its file by the icon's first path, and a sprite that cannot be read
    /// may name any; their names stay.
    bool keepFirst = false;
    bool keepAll = false;
};

NamedMediaFiles namedMediaFiles(IconId icon, ByteView picture) {
    NamedMediaFiles named;
    static_cast<void>(pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Sprite) return PigError::None;
        const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon, embedded.crop);
        if (!element || !element->ref()) {
            named.keepAll = true;
            return PigError::None;
        }
        if (mediaElemIsPluginMedia(*element)) named.keepFirst = true;
        if (element->isLinked()) named.anyLinked = true;
        named.tags.push_back(element->ref()->tag());
        return PigError::None;
    }));
    return named;
}

/// The paths of media that no sprite of the picture names any more go with their dependencies, so that
/// a picture taken away leaves no link behind.
void pruneMediaFiles(IconId icon, ByteView picture) {
    const NamedMediaFiles named = namedMediaFiles(icon, picture);
    if (named.keepAll) return;
    for (const PropertyTag tag : iconPropTags(icon)) {
        if (!isMediaFileTag(tag) || std::ranges::find(named.tags, tag) != named.tags.end()) continue;
        if (named.keepFirst && tag == PropertyTag::MediaFile) continue;
        deleteExpression(icon, tag);
    }
    if (!named.anyLinked && !named.keepFirst)
        static_cast<void>(iconPropDelete(icon, PropertyTag::MediaLinked));
}

/// The null id when the author gives up.
RecordId writePicture(FileIndex file, ByteView picture) {
    for (;;) {
        const Result<RecordId> record = rmNewRecord(file, RecordType::Picture, copyOf(picture));
        if (record) return *record;
        if (alertShow(Alert::CannotCloseDisplay, fileErrorText(record.error())) != AlertAnswer::First)
            return {};
    }
}

}  // namespace

bool loadDisplay(IconId icon, std::optional<Point> place) {
    const RecordId record = libResolvedIconMedia(icon);
    cacheRemoveKey(record);
    if (rmRecordSize(record) == 0) return true;
    const Result<Bytes> picture = rmCopyRecord(record);
    if (!picture) return cannotEdit(picture.error());

    if (iconLinkIndex(icon)) {
        const Rect bounds = pigGetBounds(*picture);
        tbEditedList().append(makeLinkedPicture(icon, bounds.movedTo(place.value_or(bounds.topLeft()))));
        return true;
    }
    // A picture whose calculated name uses a variable that the course lacks asks about it as it loads.
    const ScopedValue asking = tbAskingAuthor();
    const PigError error = pigToObjects(*picture, record.file(), tbEditedList(), icon, place, screenWindow());
    if (failed(error)) return cannotEdit(error);
    dispForEachOfKind<EditableText>(tbEditedList(), [icon](EditableText& text) {
        embedTakeCode(text.text(), icon);
        text.refreshFields(PigFieldMode::Values);
    });
    tbRefitGroups();
    return true;
}

Storing storeDisplay(IconId icon) {
    const std::optional<ReferenceList> references = iconCollectReferences(icon);
    const Bytes properties = iconPropListCopy(icon);
    std::vector<std::pair<EditableText*, TextSnapshot>> texts;
    dispForEachOfKind<EditableText>(tbEditedList(),
                                    [&](EditableText& text) { texts.emplace_back(&text, text.snapshot()); });

    const Result<Bytes> picture = encodeDisplay(icon);
    // The texts may be painted again while an alert shows, and must then be whole.
    for (const auto& [text, snapshot] : texts) text->restore(snapshot);
    tbRefitGroups();
    if (!picture || !dispEditStore(icon, *picture)) {
        static_cast<void>(iconPropListStore(icon, properties));  // it has fitted before
        if (!picture) alertShow(Alert::NoMemoryToSaveDisplay);
        return picture ? Storing::Discarded : Storing::Failed;
    }
    pruneMediaFiles(icon, *picture);
    if (!references || !bkrefUpdate(icon, *references)) bkrefRebuildFile(icon.file());
    iconChanged(icon);
    return Storing::Stored;
}

bool dispEditStore(IconId icon, ByteView picture) {
    const RecordId record = picture.empty() ? RecordId() : writePicture(icon.file(), picture);
    if (!record && !picture.empty()) {
        static_cast<void>(pigFreeReferences(picture, icon.file()));  // it has just been encoded
        return false;
    }
    const RecordId former = iconContentRecord(icon);
    cacheRemoveKey(former);
    cacheRemoveKey(record);
    if (former) {
        // The media of the sprites that the new picture still shows stay.
        static_cast<void>(pigFreeReplaced(rmCopyRecord(former).valueOr({}), picture, icon.file()));
        rmDeleteRecord(former);
    }
    iconSetSetting(icon, sel::kContentRecordNumber, record.number());
    iconSetInfo(icon, sel::kContentFillsBounds, pigIsOpaque(picture));
    // Without these the picture shows where it was drawn.
    static_cast<void>(iconPropDelete(icon, PropertyTag::DisplayPosition));
    static_cast<void>(iconPropDelete(icon, PropertyTag::DisplaySize));
    wordIndexRebuildIcon(icon);
    return true;
}

}  // namespace loom
