/*
 * Carries out the edits of links and leaves in the `EditOp` what takes each one back. Relinking
 * stores in `op.data` the changed icons with their former link numbers. Undoing it walks that list
 * and leaves it in place, so that a repeated relinking finds the icons there and asks nothing.
 * Renaming a link exchanges the names through `op.text`.
 */
#include "mapwin/library/relinking.h"

#include "core/alerts/alerts.h"
#include "engine/objects/object_erasing.h"
#include "mapwin/library/library_copy.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/painting.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/relink.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

using LinkChanges = std::vector<LinkChange>;

std::vector<IconId> iconsSharingLinkOf(IconId icon) {
    std::vector<IconId> icons = iconsOfFile(icon.file());
    std::erase_if(icons, [icon](IconId other) { return iconLinkIndex(other) != iconLinkIndex(icon); });
    return icons;
}

/// None when the author cancels.
std::vector<IconId> askWhichToRelink(IconId courseIcon, IconId libraryIcon) {
    const LibLinkEntry* link = libLinkGet(courseIcon.file(), iconLinkIndex(courseIcon));
    const bool isShared = link && link->useCount > 1;
    // An icon without a link, or alone on a broken one, has no working link to lose and is
    // relinked without a question.
    if (!isShared && !(link && link->resolved)) return {courseIcon};

    const std::string title = libNameInAlert(titleGet(libraryIcon));
    const AlertAnswer answer =
        alertShow(isShared ? Alert::RelinkIconOrAll : Alert::RelinkIcon, libNameInAlert(titleGet(courseIcon)),
                  title, fileDisplayName(fileFindIndex(libraryIcon.file())));
    if (answer == AlertAnswer::First) return {courseIcon};
    if (answer == AlertAnswer::Second) return {};
    // Any further answer means all of them, which is confirmed once more with their number.
    const std::vector<IconId> all = iconsSharingLinkOf(courseIcon);
    const AlertAnswer confirmation = alertShow(
        Alert::RelinkAll, all.size() == 1 ? RelinkAllMessage::OneIcon : RelinkAllMessage::SeveralIcons,
        int(all.size()), title, libNameInAlert(libLinkNameFor(libraryIcon)),
        fileDisplayName(fileFindIndex(libraryIcon.file())));
    return confirmation == AlertAnswer::First ? all : std::vector<IconId>();
}

}  // namespace

bool libEditRelinkConfirm(EditOp& op) {
    if (libLinkExceedsLimit(op.icon.file())) return false;
    std::vector<IconId> icons;
    if (const LinkChanges* undone = std::any_cast<LinkChanges>(&op.data)) {
        for (const LinkChange& change : *undone) icons.push_back(change.icon);
    } else {
        icons = askWhichToRelink(op.secondIcon, op.icon);
    }

    LinkChanges changes;
    for (const IconId icon : icons) {
        // Read before `libLinkIcon` replaces it. The old link is kept even when unused, because
        // Undo returns to its number.
        const LinkNumber former = iconLinkIndex(icon);
        if (!libLinkIcon(icon, op.icon, UnusedLink::Keep)) {
            alertShow(Alert::CannotRelinkIcon, titleGet(icon));
            // The icons relinked so far stay so and are recorded: if the third of five fails, two
            // are in `changes` and can be undone.
            break;
        }
        exObjectErase(icon);
        changes.push_back({icon, former});
    }
    op.data = changes;
    return !changes.empty();
}

bool libEditCleanup(EditOp& op) {
    const LinkChanges* changes = std::any_cast<LinkChanges>(&op.data);
    if (!changes) return false;
    for (const LinkChange& change : *changes) {
        const FileIndex file = change.icon.file();
        // The former link gains its use before the current one loses its own. Should both be the
        // same link with one use, the count goes 1, 2, 1 and never touches 0, where the link would
        // be removed.
        libLinkAddUse(file, change.former, 1, UnusedLink::Keep);
        libLinkAddUse(file, iconLinkIndex(change.icon), -1, UnusedLink::Remove);
        iconSetLinkIndex(change.icon, change.former);
        exObjectErase(change.icon);
        mapInvalidateIcon(change.icon);
        fileSetModified(file);
    }
    return true;
}

bool libEditSetLinkName(EditOp& op) {
    const IconId icon = op.icon;
    const LibraryIndex library = fileFindIndex(icon.file());
    const std::string former = iconGetLinkName(icon);
    if (!iconSetLinkName(icon, op.text)) return false;
    if (libLinkFindByIcon(kCourseFile, library, icon.number()) != 0) {
        if (op.flags.has(EditOpFlag::AllSharing)) {
            // Library and number stay the same here; only the name in the course's link changes.
            libLinkRetarget(kCourseFile, library, icon.number(), library, icon.number(), op.text);
        } else {
            libLinkUnresolve(kCourseFile, library, icon);
        }
        fileSetModified(kCourseFile);
    }
    // Broken links that bear the new name now lead here.
    libRelinkLibrary(kCourseFile, library);
    libInvalidateLink(kCourseFile, 0);
    fileSetModified(icon.file());
    libWindowRedrawIcon(icon);
    // After a change from A to B the operation holds A, so performing it again leads back.
    op.text = former;
    return true;
}

}  // namespace loom
