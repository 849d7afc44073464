/*
 * Follows an icon's link through the link table of the icon's own file to the library icon that
 * holds its content. An unlinked icon, with link index 0, resolves to itself, and the media and
 * expression look-ups build on that result.
 */
#include "storage/libraries/link_resolve.h"

#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/library_links.h"
#include "storage/slots/file_slot.h"

namespace loom {

IconId libLinkedIcon(IconId icon) { return libIconFromLink(icon.file(), iconLinkIndex(icon)); }

IconId libResolveIcon(IconId icon) { return iconLinkIndex(icon) == 0 ? icon : libLinkedIcon(icon); }

RecordId libResolvedIconMedia(IconId icon) { return iconContentRecord(libResolveIcon(icon)); }

IconId libExpressionTarget(IconId icon, PropertyTag tag) {
    const bool shared =
        tagIsBetween(tag, PropertyTag::FirstAssetExpression, PropertyTag::LastObjectExpression);
    return shared ? libResolveIcon(icon) : icon;
}

std::string iconQualifiedTitle(IconId icon) {
    const std::string title = titleGet(icon);
    const LibraryIndex library = fileFindIndex(icon.file());
    // The internal library shares its file with the course's own icons.
    const bool inLibrary = fileIsLibrary(icon.file()) || iconIsWithin(icon, libraryRoot(icon.file()));
    // Library membership wins over the braces: "Door" in a library named "Parts" reads
    // "Parts|Door" even if it is linked itself. A linked icon outside a library reads "{Door}".
    if (library != LibraryIndex::None && inLibrary) return fileDisplayName(library) + '|' + title;
    return iconLinkIndex(icon) != 0 ? '{' + title + '}' : title;
}

}  // namespace loom
