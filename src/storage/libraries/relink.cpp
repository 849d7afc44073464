/*
 * Reconnects the links of a file with icons in libraries, after opening, pasting or moving.
 * `libRelinkAll` goes through the library table and settles for each entry whether it is internal,
 * already open, to be opened by the host or to be located by the author. For an open library,
 * `libRelinkLibrary` then looks up each link, first by icon number and then by link name. Both the
 * file with the links and the library can be changed on the way, since a name may have to be
 * shared or made unique. The linked marks on library icons are rebuilt from links that are in use.
 */
#include "storage/libraries/relink.h"

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/host.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/link_resolve.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

constexpr int kMaxLinkedLibraries = 17;

// While this is null, no library can be opened and the author cannot be asked, so a closed library
// with links in use counts as missing.
LibraryHost* libraryHost = nullptr;

/// Gives the icon the link's name; when another icon has that, both get a new one.
void shareLinkName(FileIndex file, LibLinkEntry& link, IconId icon) {
    if (iconFindByLinkName(icon.file(), link.type, link.name, icon)) {
        // The new name is chosen among the names in the icon's file and stored in the link first,
        // so that icon and link end up with the same one.
        link.name = linkNameMakeUnique(icon.file(), link.type, link.name);
        fileSetModified(file);
    }
    iconSetLinkName(icon, link.name);
    fileSetModified(icon.file());
}

IconId findByNumber(FileIndex file, LibLinkEntry& link, FileIndex library) {
    const IconId icon(library, link.iconNumber);
    // A number alone proves nothing, as it may now belong to a different icon. Type and name must
    // agree as well.
    if (!iconIsValid(icon) || iconType(icon) != link.type) return {};
    const std::string name = iconGetLinkName(icon);
    // An icon without a link name is compared by its title. A link named "Door" thus accepts an
    // icon titled "door", which then receives the link name "Door".
    if (!strEqualNoCase(name.empty() ? iconGetTitle(icon) : name, link.name)) return {};
    if (name.empty() && !link.name.empty()) shareLinkName(file, link, icon);
    return icon;
}

IconId findByName(FileIndex file, const LibLinkEntry& link, FileIndex library) {
    if (link.name.empty()) return {};
    // Only icons directly under the library's root are searched, and here the title does not stand
    // in for a missing link name.
    for (IconId icon : iconChildren(libraryRoot(library))) {
        if (iconType(icon) != link.type || !strEqualNoCase(iconGetLinkName(icon), link.name)) continue;
        // The caller is about to store a different icon number in the link, which changes the file
        // that holds it.
        fileSetModified(file);
        return icon;
    }
    return {};
}

void libRelinkOne(FileIndex file, LibLinkEntry& link, FileIndex library) {
    // Cleared before the test for an open library, so a closed one leaves its links unresolved
    // with their numbers intact for a later attempt.
    link.resolved = false;
    if (!fileSlotIsOpen(library)) return;
    IconId icon = findByNumber(file, link, library);
    if (!icon) icon = findByName(file, link, library);
    link.iconNumber = icon.number();
    link.resolved = bool(icon);
    if (link.useCount > 0) iconSetInfo(icon, sel::kLinkedMark, true);
}

template <class Action>
void forEachLinkTo(FileIndex file, LibraryIndex library, Action action) {
    for (LinkNumber number : libLinkNumbers(file)) {
        if (LibLinkEntry& link = *libLinkGet(file, number); link.library == library) action(link);
    }
}

bool openLibrary(FileIndex file, LibraryIndex library) {
    return libraryHost && !failed(libraryHost->openEntry(file, library));
}

bool letAuthorLocate(FileIndex file, LibraryIndex library) {
    if (!libraryHost || !libraryHost->locate(file, library)) return false;
    fileSetModified(file);
    return true;
}

/// False when the library stays missing.
bool relinkEntry(FileIndex file, LibraryIndex library, RelinkOptions options) {
    // The internal library shares the file's own slot, so its links need no search and count as
    // resolved at once.
    if (fileRecordHasFlag(library, LibraryFlag::Internal)) {
        fileRecord(library)->slot = file;
        forEachLinkTo(file, library, [](LibLinkEntry& link) { link.resolved = true; });
        return true;
    }
    if (fileKey(library) != FileIndex::None) {
        libRelinkLibrary(file, library);
        return true;
    }
    // With no link in use nobody misses the library, so it is neither opened nor asked for.
    if (fileLinkCount(library) == 0) return true;
    // Stored paths from another platform are useless, so no attempt is made to open them and the
    // author is asked directly.
    if (options.otherPlatform) {
        fileRecordSetFlag(library, LibraryFlag::OtherPlatform, true);
    } else if (!options.openLibraries || openLibrary(file, library)) {
        return true;
    }
    const bool mayAsk = options.askUser && !fileRecordHasFlag(library, LibraryFlag::AlreadyAsked);
    if (mayAsk && letAuthorLocate(file, library)) return true;
    fileRecordSetFlag(library, LibraryFlag::AlreadyAsked, true);
    // The library has no slot at this point, so this marks its links unresolved without losing
    // their icon numbers.
    libRelinkLibrary(file, library);
    return false;
}

bool authorWantsRelink(IconId icon, LinkFixQuestion question, LinkFixAnswers& answers) {
    // The first call asks, naming its own icon, and the stored answer then serves every later icon
    // of the operation.
    if (!answers.relink) {
        const Alert alert =
            question == LinkFixQuestion::AfterPaste ? Alert::RelinkPastedIcons : Alert::FixLinks;
        answers.relink = alertShow(alert, titleGet(icon)) == AlertAnswer::First;
    }
    return *answers.relink;
}

void forgetLinks(IconId icon) {
    iconDeleteLinkName(icon);
    iconSetInfo(icon, sel::kLinkedMark, false);
}

}  // namespace

// Only the pointer is kept, so the host must outlive its use here or be replaced by null first.
void setLibraryHost(LibraryHost* host) { libraryHost = host; }

void libRelinkLibrary(FileIndex file, LibraryIndex library) {
    const FileIndex slot = fileKey(library);
    // The marks tell of the course's links, which those of a pasted file only add to.
    if (file == kCourseFile) {
        // The marks have to be cleared before the links are resolved, because resolving only sets
        // them. Otherwise an icon whose last link is gone would stay marked.
        for (IconId icon : iconChildren(libraryRoot(slot))) iconSetInfo(icon, sel::kLinkedMark, false);
    }
    forEachLinkTo(file, library, [&](LibLinkEntry& link) { libRelinkOne(file, link, slot); });
    // The count covers all open files, so links from a file other than `file` also keep the flag
    // on.
    fileRecordSetFlag(library, LibraryFlag::Linked, fileLinkCount(library) > 0);
}

bool libRelinkAll(FileIndex file, RelinkOptions options) {
    bool allFound = true;
    for (LibraryIndex library : fileEntries()) {
        // The indexes were collected beforehand, and an entry may have gone since. `&=` lets the
        // loop go on after a missing library, so the others are still relinked.
        if (fileRecord(library)) allFound &= relinkEntry(file, library, options);
    }
    if (file != kCourseFile) return allFound;
    for (IconId icon : iconsOnFlowline(topIcon(file))) {
        if (libLinkedIcon(icon)) notifyIconObservers(&IconObserver::linkStateChanged, icon);
    }
    return allFound;
}

bool libLinkFix(FileIndex file, IconId icon, LibraryIndex fromLibrary, LibraryIndex toLibrary,
                LinkFixQuestion question, LinkFixAnswers& answers) {
    const LinkNumber number = libLinkFindByName(file, fromLibrary, iconType(icon), iconGetLinkName(icon));
    // A link that is absent or already resolved needs no question. The icon then loses its link
    // name and mark, except after a move when no link goes by that name.
    if (number == 0 || libLinkGet(file, number)->resolved || !authorWantsRelink(icon, question, answers)) {
        if (number != 0 || question == LinkFixQuestion::AfterPaste) forgetLinks(icon);
        return true;
    }
    // The total grows only if the target has no links yet and the source keeps some. With 3 links
    // in the source it grows by one; with 1 the target merely takes the source's place.
    const bool linksOneMoreLibrary = fileLinkCount(toLibrary) == 0 && fileLinkCount(fromLibrary) > 1;
    if (linksOneMoreLibrary && libTooManyOpen(toLibrary, false, !answers.limitReported)) {
        answers.limitReported = true;
        return false;
    }
    LibLinkEntry& link = *libLinkGet(file, number);
    link.library = toLibrary;
    link.iconNumber = icon.number();
    link.resolved = true;
    shareLinkName(file, link, icon);
    iconSetInfo(icon, sel::kLinkedMark, link.useCount > 0);
    libInvalidateLink(file, number);
    fileSetModified(file);
    return true;
}

void libRegroupIcons(FileIndex library) {
    const std::vector<IconId> icons = iconsOfFile(library);
    // Every header is cleared before any icon is attached, so no old parent, sibling or child
    // reference survives into the new arrangement.
    for (IconId icon : icons) {
        IconHeader header = iconHeader(icon);
        header.parent = header.nextSibling = 0;
        for (ChildList list : kChildLists) header.setListHead(list, 0);
        iconWriteHeader(icon, header);
    }
    for (IconId icon : icons) {
        // Icons numbered up to `kHyperlinkRootNumber` are neither moved nor deleted.
        if (icon.number() <= kHyperlinkRootNumber) continue;
        iconTypeIsLinkable(iconType(icon)) ? iconLinkFirst(icon, libraryRoot(library)) : iconDelete(icon);
    }
}

bool libTooManyOpen(LibraryIndex library, bool oneAboutToGo, bool report) {
    // The flag adds 1 to the limit. With 17 libraries linked, the limit is reached normally, but
    // not while one is about to go.
    if (fileCountOpen(LibraryCount::Linked) < kMaxLinkedLibraries + oneAboutToGo) return false;
    using Message = TooManyLibrariesMessage;
    if (report) {
        alertShow(Alert::TooManyLibraries, fileRecord(library) ? Message::LinkNamed : Message::Link,
                  Message::LinkedLimit, fileDisplayName(library));
    }
    return true;
}

}  // namespace loom
