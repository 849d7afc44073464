/*
 * Keeps, for each file, a table of links to library icons in which a link's number is its position
 * plus one. Emptied positions stay in place, so that the numbers held by icons keep their meaning,
 * and are filled again by later links. Changes in use count or resolution also switch the linked
 * mark of the library icon. Lookups go through `libLinkNumbers` and `libLinkGet`, which pass over
 * empty positions.
 */
#include "storage/libraries/library_links.h"

#include <algorithm>
#include <limits>

#include "core/text/strings.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_names.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

constexpr size_t kMaxLinks = std::numeric_limits<int16_t>::max();

LibLinkTable* linksOf(FileIndex file) {
    SlotState* slot = slotState(file);
    return slot && slot->links ? &*slot->links : nullptr;
}

template <class Test>
LinkNumber findLink(FileIndex file, Test test) {
    for (LinkNumber number : libLinkNumbers(file)) {
        if (test(*libLinkGet(file, number))) return number;
    }
    return 0;
}

/// Links that have lost their icon numbers are told apart by their names.
bool leadToSameIcon(const LibLinkEntry& a, const LibLinkEntry& b) {
    return a.library == b.library && a.type == b.type && a.iconNumber == b.iconNumber &&
           (a.iconNumber != 0 || strEqualNoCase(a.name, b.name));
}

// Takes the first empty position before it grows the table, so numbers of removed links are given
// out again.
LinkNumber enterLink(LibLinkTable& links, LibLinkEntry link) {
    const size_t position =
        std::ranges::find_if(links, [](const auto& entry) { return !entry; }) - links.begin();
    // The last position allowed is 32766, which gives link number 32767. A full table yields 0,
    // the number that means no link.
    if (position >= kMaxLinks) return 0;
    if (position == links.size()) links.emplace_back();
    // The entry may be a copy of another file's link and bring that link's count. Uses in this
    // file are added by `libLinkAddUse`.
    link.useCount = 0;
    links[position] = std::move(link);
    return position + 1;
}

void setLinkedMark(IconId icon, bool on) {
    // An unresolved link or a closed library comes here as an invalid icon, and then there is no
    // mark to change.
    if (!iconIsValid(icon)) return;
    iconSetInfo(icon, sel::kLinkedMark, on);
    notifyIconObservers(&IconObserver::linkedMarkChanged, icon);
}

void announceLinkChange(FileIndex file, LinkNumber link) {
    libInvalidateLink(file, link);
    fileSetModified(file);
}

}  // namespace

LibLinkEntry* libLinkGet(FileIndex file, LinkNumber link) {
    LibLinkTable* links = linksOf(file);
    // Number 0 has to be ruled out before 1 is subtracted, as it has no position. In a table of
    // three, numbers 1 to 3 read positions 0 to 2.
    return links && link != 0 && link <= links->size() && (*links)[link - 1] ? &*(*links)[link - 1] : nullptr;
}

std::vector<LinkNumber> libLinkNumbers(FileIndex file) {
    // The list is a snapshot, so callers can empty entries while they walk it.
    std::vector<LinkNumber> numbers;
    const LibLinkTable* links = linksOf(file);
    for (size_t position = 0; links && position < links->size(); ++position) {
        if ((*links)[position]) numbers.push_back(position + 1);
    }
    return numbers;
}

IconId libIconFromLink(FileIndex file, LinkNumber link) {
    const LibLinkEntry* entry = libLinkGet(file, link);
    if (!entry || !entry->resolved) return {};
    const IconId icon(fileKey(entry->library), entry->iconNumber);
    return iconIsValid(icon) ? icon : IconId();
}

LibraryIndex libLinkLibraryIndex(FileIndex file, LinkNumber link) {
    const LibLinkEntry* entry = libLinkGet(file, link);
    return entry ? entry->library : LibraryIndex::None;
}

int libLinkUseCount(FileIndex file, LinkNumber link) {
    const LibLinkEntry* entry = libLinkGet(file, link);
    return entry && entry->resolved ? entry->useCount : 0;
}

std::string libLinkName(FileIndex file, LinkNumber link) {
    const LibLinkEntry* entry = libLinkGet(file, link);
    return entry ? entry->name : "";
}

int libLinksCount(FileIndex file, LinkState state, LibraryIndex library) {
    return std::ranges::count_if(libLinkNumbers(file), [&](LinkNumber number) {
        const LibLinkEntry& link = *libLinkGet(file, number);
        // For Unresolved the right-hand comparison gives false, so the links whose `resolved` is
        // false are the ones that match.
        return (library == LibraryIndex::None || link.library == library) &&
               (state == LinkState::Either || link.resolved == (state == LinkState::Resolved));
    });
}

int libCountIcons(FileIndex library) { return iconChildCount(libraryRoot(library)); }

LinkNumber libLinkFindByName(FileIndex file, LibraryIndex library, IconType type, std::string_view name) {
    return findLink(file, [&](const LibLinkEntry& link) {
        return link.library == library && link.type == type && strEqualNoCase(link.name, name);
    });
}

LinkNumber libLinkFindByIcon(FileIndex file, LibraryIndex library, uint16_t iconNumber) {
    return findLink(file, [&](const LibLinkEntry& link) {
        return link.library == library && link.iconNumber == iconNumber;
    });
}

LinkNumber libLinkAdd(FileIndex file, const LibLinkEntry& link) {
    libLinksCreateStored(file);
    if (!linksOf(file)) return 0;
    LinkNumber number =
        findLink(file, [&](const LibLinkEntry& other) { return leadToSameIcon(link, other); });
    if (number == 0) number = enterLink(*linksOf(file), link);
    // A full table leaves the number at 0, for which this does nothing. A link that was kept
    // without uses is found again above, and its first new use sets the mark again.
    libLinkAddUse(file, number, 1, UnusedLink::Keep);
    return number;
}

LinkNumber libLinkCopyToFile(FileIndex from, LinkNumber link, FileIndex to) {
    const LibLinkEntry* entry = libLinkGet(from, link);
    // The library index refers to the open-file table that the files share, so it holds in the
    // other file unchanged.
    return entry ? libLinkAdd(to, LibLinkEntry(*entry)) : 0;
}

void libLinkAddUse(FileIndex file, LinkNumber link, int delta, UnusedLink unused) {
    LibLinkEntry* entry = libLinkGet(file, link);
    if (!entry) return;
    const bool wasUsed = entry->useCount > 0;
    // Only a crossing of zero matters: from 1 to 2 uses no mark changes, from 0 to 1 it is set,
    // and from 1 to 0 it is cleared or the link is removed.
    const bool isUsed = (entry->useCount += delta) > 0;
    if (isUsed == wasUsed) return;
    if (!isUsed && unused == UnusedLink::Remove) return libLinkRemove(file, link);
    setLinkedMark(libIconFromLink(file, link), isUsed);
}

void libLinkRemove(FileIndex file, LinkNumber link) {
    if (!libLinkGet(file, link)) return;
    // Looked up before the entry is emptied, because afterwards the number leads to no icon.
    const IconId target = libIconFromLink(file, link);
    (*linksOf(file))[link - 1].reset();
    setLinkedMark(target, false);
}

void libLinkRetarget(FileIndex file, LibraryIndex fromLibrary, uint16_t fromIcon, LibraryIndex toLibrary,
                     uint16_t toIcon, std::string_view name) {
    // If no link leads to that icon the number is 0, and `libLinkGet` gives null. The use count
    // and the resolved state pass to the new target as they are.
    LibLinkEntry* entry = libLinkGet(file, libLinkFindByIcon(file, fromLibrary, fromIcon));
    if (!entry) return;
    entry->library = toLibrary;
    entry->iconNumber = toIcon;
    if (!name.empty()) entry->name = name;
    fileSetModified(file);
}

void libLinkResolveByName(FileIndex file, LibraryIndex library, IconId icon, std::string_view name) {
    const LinkNumber link = libLinkFindByName(file, library, iconType(icon), name);
    LibLinkEntry* entry = libLinkGet(file, link);
    if (!entry) return;
    entry->resolved = true;
    entry->iconNumber = icon.number();
    // The search above needs the name that the link had so far, so the icon's own name is taken
    // over only now. An icon without one leaves the link's name alone.
    if (std::string own = iconGetLinkName(icon); !own.empty()) entry->name = std::move(own);
    // A link that was kept without uses is resolved as well, but leaves the icon unmarked.
    setLinkedMark(icon, entry->useCount > 0);
    announceLinkChange(file, link);
}

void libLinkUnresolve(FileIndex file, LibraryIndex library, IconId icon) {
    const LinkNumber link = libLinkFindByIcon(file, library, icon.number());
    LibLinkEntry* entry = libLinkGet(file, link);
    if (!entry) return;
    entry->resolved = false;
    // With the number gone, the name is what leads back to the icon, through `libLinkFindByName`.
    entry->iconNumber = 0;
    // The mark is cleared on `icon` itself, since `libIconFromLink` gives nothing for a link that
    // is no longer resolved.
    setLinkedMark(icon, false);
    announceLinkChange(file, link);
}

std::vector<LinkChange> libLinkMergeDuplicates(FileIndex file, LinkNumber link, std::string_view name) {
    std::vector<LinkChange> changes;
    LibLinkEntry* kept = libLinkGet(file, link);
    if (!kept) return changes;
    // Entries are only emptied here, never added, so `kept` stays valid. Folding links 3 and 5,
    // with 1 and 4 uses, into link 2 with 2 uses leaves link 2 with 7, and the five icons are
    // reported with 3 or 5 as their former number.
    for (LinkNumber number : libLinkNumbers(file)) {
        const LibLinkEntry& other = *libLinkGet(file, number);
        if (number == link || other.library != kept->library || other.type != kept->type ||
            other.name != name)
            continue;
        kept->useCount += other.useCount;
        for (IconId icon : iconsOfFile(file)) {
            if (iconLinkIndex(icon) != number) continue;
            iconSetLinkIndex(icon, link);
            changes.push_back({icon, number});
        }
        (*linksOf(file))[number - 1].reset();
    }
    return changes;
}

// Touches resolved and unresolved links alike. Icon numbers and names stay, so `to` has to stand
// for the same library.
void libRenumberLinks(FileIndex file, LibraryIndex from, LibraryIndex to) {
    for (LinkNumber number : libLinkNumbers(file)) {
        if (LibLinkEntry& link = *libLinkGet(file, number); link.library == from) link.library = to;
    }
}

void libInvalidateLink(FileIndex file, LinkNumber link) {
    for (IconId icon : iconsOfFile(file)) {
        const LinkNumber own = iconLinkIndex(icon);
        if (own != 0 && (link == 0 || own == link))
            notifyIconObservers(&IconObserver::linkStateChanged, icon);
    }
}

}  // namespace loom
