/*
 * Copies a library's icons into a piece's internal library and points the piece's links at the
 * copies. The merge first collects the icons with the links that name each, then places and names
 * one copy per icon, and last rewrites that icon's links. The packager reaches the merger through
 * the host pointer, which is set at the start and cleared at the end of the program's use of
 * libraries. The first failure ends the merge and is returned with the icon it concerned.
 */
#include "mapwin/library/library_merge.h"

#include <map>

#include "mapwin/library/library_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/link_names.h"
#include "storage/packaging/host.h"
#include "storage/references/back_references.h"

namespace loom {
namespace {

/// The library icon that a link of the piece names: by its number, or else by its link name.
IconId linkTarget(FileIndex library, const LibLinkEntry& link) {
    const IconId byNumber(library, link.iconNumber);
    // The number counts only if the icon found there still has the link's type; otherwise the link
    // name decides.
    if (link.iconNumber > kHyperlinkRootNumber && iconIsValid(byNumber) && iconType(byNumber) == link.type)
        return byNumber;
    return iconFindByLinkName(library, link.type, link.name);
}

/// The icons to copy, each with the links of the piece that name it.
std::map<IconId, std::vector<LinkNumber>> iconsToCopy(FileIndex piece, LibraryIndex library,
                                                      bool referencedOnly) {
    std::map<IconId, std::vector<LinkNumber>> icons;
    const FileIndex slot = fileKey(library);
    if (!referencedOnly) {
        // The subscript alone makes an entry with no links, so children that no link names are
        // copied too.
        for (const IconId icon : iconChildren(libraryRoot(slot))) icons[icon];
    }
    for (const LinkNumber number : libLinkNumbers(piece)) {
        const LibLinkEntry& link = *libLinkGet(piece, number);
        if (link.library != library) continue;
        // Links to the same icon share one entry, so it is copied once. A link whose target is not
        // found is passed over and keeps its old values.
        if (const IconId icon = linkTarget(slot, link)) icons[icon].push_back(number);
    }
    return icons;
}

/// The copy, under the internal library's root, with a link name of its own there.
Result<IconId> placeCopy(IconId source, FileIndex piece) {
    const Result<IconId> copy = libCopyIconSilently(source, piece, CopyExtent::Whole);
    if (!copy) return copy;
    iconLinkLast(*copy, libraryRoot(piece));
    bkrefAddIcon(*copy);
    const std::string wanted = libLinkNameFor(source);
    const IconType type = iconType(source);
    // The source's link name is kept unless the piece already has an icon of that type by that
    // name.
    const std::string name =
        iconFindByLinkName(piece, type, wanted, *copy) ? linkNameMakeUnique(piece, type, wanted) : wanted;
    if (!iconSetLinkName(*copy, name)) return Error::OutOfMemory;
    return copy;
}

class LibraryMerger : public PackagingHost {
    MergeFailure mergeLibrary(FileIndex piece, LibraryIndex library, LibraryIndex internal,
                              bool referencedOnly) override {
        for (const auto& [source, links] : iconsToCopy(piece, library, referencedOnly)) {
            const Result<IconId> copy = placeCopy(source, piece);
            if (!copy) return {copy.error(), source};
            const std::string name = iconGetLinkName(*copy);
            for (const LinkNumber number : links) {
                LibLinkEntry& link = *libLinkGet(piece, number);
                link.library = internal;
                link.iconNumber = copy->number();
                link.name = name;
                link.resolved = true;
            }
            // The mark tells whether a link names the copy, so it is cleared on icons copied
            // merely because the whole library was wanted.
            iconSetInfo(*copy, sel::kLinkedMark, !links.empty());
        }
        return {};
    }
} merger;

}  // namespace

void libMergeInit() { setPackagingHost(&merger); }
void libMergeTerm() { setPackagingHost(nullptr); }

}  // namespace loom
