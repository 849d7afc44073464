/*
 * Carries icons between the course map and the libraries, and adds new icons to a library. An
 * operation first makes its copy in the target file, then takes the steps that can be refused,
 * such as linking, and deletes the copy again when one fails. Only after that does it take
 * content, links or the original icon away, which is how a failed edit leaves the files as they
 * were. The `EditOp` supplies the icons and the place, and its code decides between linking and
 * copying, or moving and copying.
 */
#include "mapwin/library/library_edits.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "engine/objects/object_erasing.h"
#include "mapwin/library/library_copy.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/drop_target.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "storage/icons/data_records.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/link_resolve.h"
#include "storage/libraries/relink.h"
#include "storage/references/reference_update.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

// The copy becomes the first child of the library's root, and its references are entered only once
// it stands in the tree. A null id means that nothing was copied, so the caller has nothing to
// remove.
IconId libCreateLibraryIcon(FileIndex library, IconId source) {
    const IconId icon = libCopyIcon(source, library, CopyExtent::Whole);
    if (!icon) return {};
    iconLinkFirst(icon, libraryRoot(library));
    bkrefAddIcon(icon);
    return icon;
}

// The rows are synced before the icon is shown, because its row is new to the window.
void showNewIcon(IconId icon) {
    fileSetModified(icon.file());
    mapSelectionClearAll();
    libWindowSyncRows(icon.file());
    libWindowShowIcon(icon);
}

bool fitsLibrary(IconType type, std::string_view title) {
    if (!iconTypeIsLinkable(type)) alertShow(Alert::IconTypeNotForLibrary, title);
    return iconTypeIsLinkable(type);
}

// Tells the author about a failure but removes nothing: the caller made one of the two icons and
// has to delete it.
bool linkOrExplain(IconId courseIcon, IconId libraryIcon) {
    if (libLinkIcon(courseIcon, libraryIcon, UnusedLink::Remove)) return true;
    alertShow(Alert::OperationCancelled, OperationCancelledMessage::LinkingIcons);
    return false;
}

void dropContent(IconId icon) {
    // Observers are told first, while the media data is still there to let go of.
    notifyIconObservers(&IconObserver::mediaDataGoing, icon);
    // What cannot be deleted goes when the file is compacted.
    (void)iconRecordsDelete(icon);
    iconDeleteContentRecord(icon);
    libDropContentProperties(icon);
}

/// Both are in one file, and `to` has no content. A failure changes neither.
Error moveContent(IconId from, IconId to) {
    // Properties that are not content count as copied. At the first failure `to` loses the content
    // it has been given so far, while `from` has not been touched yet. This works only because
    // `to` had none of its own before.
    for (const PropertyTag tag : iconPropTags(from)) {
        const Error error =
            libIsContentTag(tag) ? iconPropSet(to, tag, iconPropView(from, tag)) : Error::None;
        if (!failed(error)) continue;
        libDropContentProperties(to);
        return error;
    }
    libDropContentProperties(from);
    // The record changes hands by its number and is not copied. With 0 in its place `from` no
    // longer names it, so deleting `from` afterwards leaves the record to `to`.
    if (iconHasContentRecord(to)) {
        iconSetInfo(to, sel::kContentRecordNumber, iconContentRecord(from).number());
        iconSetInfo(from, sel::kContentRecordNumber, 0);
    }
    return Error::None;
}

/// The course's links to `source` follow it to `copy`, or break, as the author says or has said before.
bool carryLinks(IconId source, IconId copy, EditOp& op) {
    const LibraryIndex from = fileFindIndex(source.file());
    const LibraryIndex to = fileFindIndex(copy.file());
    const std::string name = iconGetLinkName(source);
    LinkFixAnswers answers;
    // An undo answers with what was stored in `Confirmed` when the operation ran, in place of a
    // new question.
    if (op.isUndo()) answers.relink = op.flags.has(EditOpFlag::Confirmed);
    if (iconGetInfo(source, sel::kLinkedMark)) {
        // The copy takes the name and the old links are unresolved before they are fixed to the
        // new library. If that is refused, relinking to the old library resolves them to `source`
        // again, which still exists.
        iconSetLinkName(copy, name);
        libLinkUnresolve(kCourseFile, from, source);
        if (!libLinkFix(kCourseFile, copy, from, to, LinkFixQuestion::AfterMove, answers)) {
            libRelinkLibrary(kCourseFile, from);
            return false;
        }
    }
    // Keeps the answer for a later undo; no answer counts as a no.
    op.flags.set(EditOpFlag::Confirmed, answers.relink.value_or(false));
    if (iconGetInfo(copy, sel::kLinkedMark)) return true;

    // Under its own name it mends the links that broke when it left this library.
    const bool nameIsFree = !iconFindByLinkName(copy.file(), iconType(copy), name, copy);
    // A copy without links keeps the name only if no other icon of its type in that library bears
    // it. The search leaves out the copy itself, which may have been given the name above.
    iconSetLinkName(copy, nameIsFree ? name : "");
    libRelinkLibrary(kCourseFile, to);
    libInvalidateLink(kCourseFile, 0);
    return true;
}

}  // namespace

bool libEditAddToLibrary(EditOp& op) {
    const IconId icon = op.icon;
    const FileIndex library = op.mapIcon.file();
    const bool links = op.code == EditOpCode::AddToLibrary;
    if (!fitsLibrary(iconType(icon), titleGet(icon))) return false;
    // Applies to both operations: an icon with a link index has its content in a library already,
    // so even a plain copy is refused.
    if (iconLinkIndex(icon) != 0) {
        alertShow(Alert::IconAlreadyLinked, titleGet(icon));
        return false;
    }
    if (links && libLinkExceedsLimit(library)) return false;
    const IconId added = libCreateLibraryIcon(library, icon);
    if (!added) return false;
    if (links) {
        // Lives to the end of this block and so spans both the linking and the loss of the
        // content.
        const ReferenceUpdate references(icon);
        if (!linkOrExplain(icon, added)) {
            libDeleteIcon(added);
            return false;
        }
        // The content goes only after the link holds, since from then on the library icon supplies
        // it. Before that, deleting `added` is enough to go back.
        exObjectErase(icon);
        dropContent(icon);
    }
    showNewIcon(added);
    return true;
}

bool libEditUnlinkToCopy(EditOp& op) {
    const IconId icon = op.icon;
    const IconId libraryIcon = libLinkedIcon(icon);
    // The library icon is copied whole into the course file as a temporary icon, whose content
    // then moves into `icon`. An unresolved link gives no library icon, hence no copy, and the
    // edit fails.
    const IconId copy =
        libraryIcon ? libCopyIcon(libraryIcon, icon.file(), CopyExtent::Whole, icon) : IconId();
    if (!copy) return false;
    const ReferenceUpdate references(icon);
    const Error error = moveContent(copy, icon);
    libDeleteIcon(copy);
    if (failed(error)) {
        alertShow(Alert::OperationCancelled, OperationCancelledMessage::CopyingIcon, fileErrorText(error));
        return false;
    }
    exEraseObjectsOfLink(libraryIcon);
    // The use is given back while the icon still has its link index; the next line sets that to 0.
    libLinkAddUse(icon.file(), iconLinkIndex(icon), -1, UnusedLink::Remove);
    iconSetLinkIndex(icon, 0);
    iconChanged(icon);
    mapInvalidateIcon(icon);
    libDeleteIcon(libraryIcon);
    fileSetModified(libraryIcon.file());
    return true;
}

bool libEditPlaceOnMap(EditOp& op) {
    const IconId libraryIcon = op.icon;
    const bool links = op.code == EditOpCode::PlaceLinked;
    const DropTarget target = mapDropTarget(op.window, op.dropPoint);
    mapExplainRefusal(target);
    if (!target.place || (links && libLinkExceedsLimit(libraryIcon.file()))) return false;

    // A linked icon is copied without content, which it gets through its link.
    const IconId icon = libCopyIcon(libraryIcon, target.place.map.file(),
                                    links ? CopyExtent::WithoutContent : CopyExtent::Whole);
    if (!icon) return false;
    // The insertion leaves the undo record.
    if ((!links || linkOrExplain(icon, libraryIcon)) && bkrefAddIcon(icon) &&
        mapInsertNewIcon(target.place, {.existing = icon}))
        return true;
    // Reached when linking, adding the references or inserting failed; the first failure skips the
    // steps after it, and the copy goes.
    libDeleteIcon(icon);
    return false;
}

bool libEditCopyBetweenLibraries(EditOp& op) {
    const IconId source = op.icon;
    const bool moves = op.code == EditOpCode::MoveBetweenLibraries;
    // Moving an icon within its own library is refused, but copying it there is allowed.
    if (!iconIsValid(source) || (moves && source.file() == op.mapIcon.file())) return false;
    const IconId copy = libCreateLibraryIcon(op.mapIcon.file(), source);
    if (!copy) return false;
    if (moves) {
        // Must come before the source is deleted, because the link name and the linked mark are
        // read from it.
        if (!carryLinks(source, copy, op)) {
            libDeleteIcon(copy);
            return false;
        }
        exEraseObjectsOfLink(source);
        libDeleteIcon(source);
        fileSetModified(source.file());
        // Undo moves the copy back.
        op.icon = op.secondIcon = copy;
        // Turns the operation into its own reverse. After a move from library A to library B,
        // `op.icon` is the copy in B and `op.mapIcon` the root of A, so running it again carries
        // the icon to A.
        op.mapIcon = op.listMap = libraryRoot(source.file());
        std::swap(op.window, op.secondWindow);
    }
    showNewIcon(copy);
    return true;
}

IconId libAddNewIcon(Window window, IconType type, std::string_view title) {
    if (!fitsLibrary(type, title)) return {};
    const IconId icon = mapCreateIconInList({mapIconOfWindow(window), ChildList::Main, 1}, type);
    if (!icon) return {};
    // A title that is refused does not undo the new icon, which is shown and returned all the
    // same.
    static_cast<void>(titleSet(icon, title));
    showNewIcon(icon);
    return icon;
}

void libAddPaletteIcon(Window window, IconType type) {
    if (!mapEndTitleEdits() || !fitsLibrary(type, reservedTitle(ReservedTitle::Untitled))) return;
    const IconId icon = mapCreateIconInList({mapIconOfWindow(window), ChildList::Main, 1}, type);
    if (!icon) return;
    showNewIcon(icon);
    // The icon exists before the operation is performed, which gets it by id. Title editing starts
    // last, when the row is there and the operation is done.
    editOpPerform({.code = EditOpCode::LibraryInsert,
                   .window = window,
                   .icon = icon,
                   .selection = IdSet{int16_t(icon.number())}});
    libWindowSelectIcon(icon, LibraryField::Title);
}

}  // namespace loom
