/*
 * Copies one icon over another existing one, and deletes or sizes an icon together with its data.
 * The copy writes the header first, because the later steps ask the target for its type, attach
 * kind and link. Names, cursors, properties, texts and content follow, then sound and movie data,
 * and at the end the library link. Pictures, cursors, buttons and variables are handled by hosts
 * that may be absent, in which case a step is skipped or answers that it is not supported.
 */
#include "storage/icons/icon_copy.h"

#include "storage/icons/data_records.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_names.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

/// What an icon is reckoned to take in the header block, the pools and the tables.
constexpr size_t kIconOverhead = 50;

// A movie is internal by virtue of a property, so for a copy the answer depends on its properties
// having been copied already.
bool isInternalMovie(IconId icon) {
    return iconType(icon) == IconType::Movie && iconPropHas(icon, PropertyTag::InternalMovie);
}

bool hasDataRecords(IconId icon) { return iconType(icon) == IconType::Sound || isInternalMovie(icon); }

// Takes over the settings of `from` but keeps what ties `to` to its own file: its title offset,
// its links and its lists.
void copyHeader(IconId from, IconId to) {
    const IconHeader& place = iconHeader(to);
    IconHeader header = iconHeader(from);
    header.titleOffset = place.titleOffset;
    header.parent = place.parent;
    header.nextSibling = place.nextSibling;
    // The entry and exit list heads lie inside the type extension, so the copied header holds
    // those of `from` until they are replaced here.
    for (ChildList list : kChildLists) header.setListHead(list, place.listHead(list));
    iconWriteHeader(to, header);
    // The copied number names a record in the file of `from`. Cleared, it keeps the two icons from
    // claiming one record and meets the precondition of `iconCopyContent`.
    if (iconHasContentRecord(to)) iconSetInfo(to, sel::kContentRecordNumber, 0);
    // The number means nothing in the target's file until `copyLink` has entered the link there.
    if (iconLinkIndex(from) != 0) iconSetLinkIndex(to, kUnresolvedLink);
}

Error copyNames(IconId from, IconId to) {
    if (!iconSetTitle(to, iconStoredTitle(from))) return Error::OutOfMemory;
    iconSetInfo(to, sel::kLinkedMark, iconGetInfo(from, sel::kLinkedMark));
    // A target in the course file is given no link name, and that counts as success.
    const bool named = to.file() == kCourseFile || iconSetLinkName(to, iconGetLinkName(from));
    return named ? Error::None : Error::OutOfMemory;
}

Error copyCursorAndButton(IconId from, IconId to) {
    // An icon in a library keeps no custom button or cursor, so the numbers that came with the
    // header are reset.
    if (fileIsLibrary(to.file())) {
        if (iconAttachKind(to) == AttachKind::Button) iconSetInfo(to, sel::kButtonNumber, 0);
        if (attachKindHasCursor(iconAttachKind(to))) iconSetInfo(to, sel::kResponseCursor, 0);
        return Error::None;
    }
    // Where one of these is missing there are no custom cursors, or buttons, to carry along.
    for (IconResourceHost* host : {iconHosts().cursors, iconHosts().buttons}) {
        if (host && !host->copyUse(from, to)) return Error::OutOfMemory;
    }
    return Error::None;
}

Error copyProperties(IconId from, IconId to) {
    if (const Error error = iconPropListCopyTo(from, to); failed(error)) return error;
    // The records and variables that these name are still those of `from`.
    for (PropertyTag tag : {PropertyTag::DataRecords, PropertyTag::VariableDescriptions,
                            PropertyTag::VariableValues, PropertyTag::VariableBackReferences}) {
        // The list was copied whole, so these entries have to go before the variables are copied,
        // or `to` would share the data of `from`.
        if (const Error error = iconPropDelete(to, tag); failed(error)) return error;
    }
    if (iconHosts().code) return iconHosts().code->copyIconVariables(from, to);
    // Asked of `from`, since `to` has just lost the property. Without a code host, an icon that
    // has no variable values still copies successfully.
    return iconPropHas(from, PropertyTag::VariableValues) ? Error::NotSupported : Error::None;
}

Error copyAux(IconId from, IconId to, IconAux kind) {
    const Error error = iconAuxCopy(from, to, kind);
    // The block for the texts may be unavailable, and an icon without them is still a usable copy.
    return error == Error::MissingRecord ? Error::None : error;
}

Error copyDescription(IconId from, IconId to, Flags<IconCopy> what) {
    if (const Error error = copyNames(from, to); failed(error)) return error;
    if (const Error error = copyCursorAndButton(from, to); failed(error)) return error;
    // The copy takes over the time of last change and the flags, and is not stamped as newly
    // edited.
    slotState(to.file())->states.set(to.number(), slotState(from.file())->states.get(from.number()));
    if (what.has(IconCopy::Properties)) {
        if (const Error error = copyProperties(from, to); failed(error)) return error;
    }
    // The word list goes along whatever `what` says, whereas keywords are copied only with the
    // content.
    if (const Error error = copyAux(from, to, IconAux::WordList); failed(error)) return error;
    if (!what.has(IconCopy::Content)) return Error::None;
    if (iconHasContentRecord(to)) {
        if (const Error error = iconCopyContent(from, to, what); failed(error)) return error;
    }
    // Any icon may carry the author's keywords (a page of a framework often does); a linked one takes
    // them from its library icon.
    return iconLinkIndex(to) == 0 ? copyAux(from, to, IconAux::Keywords) : Error::None;
}

void copyLink(IconId from, IconId to) {
    const LinkNumber copy = libLinkCopyToFile(from.file(), iconLinkIndex(from), to.file());
    // A result of 0 leaves the mark for an unresolved link that `copyHeader` has set.
    if (copy != 0) iconSetLinkIndex(to, copy);
}

Error copyMedia(IconId from, IconId to) {
    // Asks `to`, whose type came with the header and whose movie property came with the
    // properties; this step must therefore follow `copyDescription`.
    if (!hasDataRecords(to)) return Error::None;
    if (const Error error = iconRecordListCopy(from, to); failed(error)) return error;
    if (!isInternalMovie(to)) return Error::None;
    IconPictureHost* pictures = iconHosts().pictures;
    return pictures ? pictures->convertMovieFrames(from, to) : Error::NotSupported;
}

Error copyPictureRecords(IconId from, IconId to, Bytes& picture, bool mapColors) {
    IconPictureHost* pictures = iconHosts().pictures;
    // The host works on `picture` in place, and `iconCopyContent` then stores whatever it leaves
    // there.
    return pictures ? pictures->copyRecords(from, to, picture, mapColors) : Error::NotSupported;
}

size_t contentSize(IconId icon) {
    const RecordId record = iconContentRecord(icon);
    const size_t own = rmStoredRecordSize(record);
    // Sprite data is counted by its own size alone; for a picture, the records it refers to are
    // added.
    if (own == 0 || iconType(icon) == IconType::Sprite || !iconHosts().pictures) return own;
    return own + iconHosts().pictures->recordBytes(icon.file(), rmCopyRecord(record).valueOr({}));
}

}  // namespace

Error iconCopyTo(IconId from, IconId to, Flags<IconCopy> what) {
    if (!iconIsValid(from) || !iconIsValid(to) || from == to) return Error::InvalidHandle;
    // An observer can refuse the copy here, before anything of `to` has changed.
    if (const Error error = notifyIconCopying(from); failed(error)) return error;
    copyHeader(from, to);
    Error error = copyDescription(from, to, what);
    if (!failed(error) && what.has(IconCopy::Content)) error = copyMedia(from, to);
    // An incomplete property list could name data that was never copied, so it is emptied, and the
    // link stays unresolved.
    if (failed(error)) {
        (void)iconPropListStore(to, {});
    } else if (what.has(IconCopy::Links)) {
        copyLink(from, to);
    }
    return error;
}

Error iconCopyContent(IconId from, IconId to, Flags<IconCopy> what) {
    const RecordId source = iconContentRecord(from);
    // An empty source succeeds and leaves `to` without a content record.
    if (rmRecordSize(source) == 0) return Error::None;
    Result<Bytes> content = rmCopyRecord(source);
    if (!content) return content.error();

    const bool isPicture = iconType(from) != IconType::Sprite;
    if (isPicture) {
        // The records inside the picture are copied first, so that the new content record is
        // created with its final bytes.
        const Error error = copyPictureRecords(from, to, *content, what.has(IconCopy::MapColors));
        if (failed(error)) return error;
    }
    const Result<RecordId> copy =
        rmNewRecord(to.file(), isPicture ? RecordType::Picture : RecordType::SpriteMedia, *content);
    // Nothing would refer to the records just copied if their picture could not be stored. The
    // host is present here, as copying them would have failed without it.
    if (!copy && isPicture) iconHosts().pictures->releaseRecords(to.file(), *content);
    // After a failure this writes 0, the number for no content.
    iconSetInfo(to, sel::kContentRecordNumber, copy.valueOr({}).number());
    return copy.error();
}

Error recordCopy(RecordId from, RecordId to) {
    // Leaves the target record as it was, rather than emptying it.
    if (rmRecordSize(from) == 0) return Error::None;
    Result<Bytes> content = rmCopyRecord(from);
    return content ? rmPutRecord(to, rmRecordType(from), *std::move(content)) : content.error();
}

void iconDropData(IconId icon) {
    // Nothing can be done about a failure: what is left goes when the file is compacted.
    (void)iconAuxDelete(icon, IconAux::WordList);
    (void)iconAuxDelete(icon, IconAux::Keywords);
    if (!hasDataRecords(icon)) return;
    // Observers hear of it while the data still exists, so that they can let go of it.
    notifyIconObservers(&IconObserver::mediaDataGoing, icon);
    (void)iconRecordsDelete(icon);
}

void iconDelete(IconId icon) {
    if (!iconIsValid(icon)) return;
    notifyIconObservers(&IconObserver::iconDeleting, icon);
    for (IconResourceHost* host : {iconHosts().cursors, iconHosts().buttons}) {
        if (host) host->releaseUse(icon);
    }
    iconDropData(icon);
    // Comes last, because the steps above still read the icon's type, link and properties.
    iconFree(icon);
}

size_t iconSizeEstimate(IconId icon) {
    // An icon is counted either by its data records or by its content: 120 bytes of properties and
    // 300 of content give 120 + 50 + 300 = 470.
    return iconPropList(icon).size() + kIconOverhead +
           (hasDataRecords(icon) ? iconRecordBytes(icon) : contentSize(icon));
}

}  // namespace loom
