#pragma once

// Each open file's table of links to library icons. A linked icon holds the number of its link
// (`iconLinkIndex`); all icons that are linked to one library icon share one link.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "storage/icons/icon_types.h"
#include "storage/libraries/open_files.h"

namespace loom {

/// From 1; 0 is no link.
using LinkNumber = uint16_t;

struct LibLinkEntry {
    LibraryIndex library = LibraryIndex::None;
    uint16_t iconNumber = 0;  ///< In the library; 0 while it is unknown.
    IconType type = IconType::Free;
    std::string name;       ///< The link name of the library icon, by which it is found again.
    bool resolved = false;  ///< The library icon was found. Never true of a link that was just loaded.
    int useCount = 0;       ///< The icons of the file that hold this link's number.
};

/// Null when the number is not in use. The pointer lasts until a link is added to the file.
LibLinkEntry* libLinkGet(FileIndex file, LinkNumber link);
/// The numbers in use, in order.
std::vector<LinkNumber> libLinkNumbers(FileIndex file);

/// The library icon, when the link is resolved and its library is open.
IconId libIconFromLink(FileIndex file, LinkNumber link);
LibraryIndex libLinkLibraryIndex(FileIndex file, LinkNumber link);
/// 0 unless the link is resolved.
int libLinkUseCount(FileIndex file, LinkNumber link);
std::string libLinkName(FileIndex file, LinkNumber link);

enum class LinkState : uint8_t { Resolved = 1, Unresolved = 2, Either = 3 };
/// Of one library, or with None of all.
int libLinksCount(FileIndex file, LinkState state, LibraryIndex library = LibraryIndex::None);

/// The number of icons in a library.
int libCountIcons(FileIndex library);

/// 0 when there is none. Names compare without case.
LinkNumber libLinkFindByName(FileIndex file, LibraryIndex library, IconType type, std::string_view name);
LinkNumber libLinkFindByIcon(FileIndex file, LibraryIndex library, uint16_t iconNumber);

// ---- Maintaining links

/// One more use of the link to that library icon, which is made when the file has none; 0 on failure. The
/// use count of `link` is ignored.
LinkNumber libLinkAdd(FileIndex file, const LibLinkEntry& link);
LinkNumber libLinkCopyToFile(FileIndex from, LinkNumber link, FileIndex to);

/// What becomes of a link that no icon uses any more. One that is kept, for undo, goes at the next load.
enum class UnusedLink : uint8_t { Keep, Remove };
/// Also keeps the library icon's linked mark in step.
void libLinkAddUse(FileIndex file, LinkNumber link, int delta, UnusedLink unused);
void libLinkRemove(FileIndex file, LinkNumber link);

/// Points the link to one library icon at another; an empty `name` keeps the link's name.
void libLinkRetarget(FileIndex file, LibraryIndex fromLibrary, uint16_t fromIcon, LibraryIndex toLibrary,
                     uint16_t toIcon, std::string_view name);
/// Resolves the link of that name to `icon`, whose own link name it takes over.
void libLinkResolveByName(FileIndex file, LibraryIndex library, IconId icon, std::string_view name);
/// Breaks the link to `icon`; it keeps its name.
void libLinkUnresolve(FileIndex file, LibraryIndex library, IconId icon);

struct LinkChange {
    IconId icon;
    LinkNumber former = 0;
};

/// Folds every other link of the same library, type and exactly that name into `link`, and tells which icons
/// were given its number.
std::vector<LinkChange> libLinkMergeDuplicates(FileIndex file, LinkNumber link, std::string_view name);

void libRenumberLinks(FileIndex file, LibraryIndex from, LibraryIndex to);

/// Has the icons that use the link redrawn; with 0, every linked icon.
void libInvalidateLink(FileIndex file, LinkNumber link);

// ---- Whole tables. They live in the file's slot, which calls these.

/// Reads the links and the file's libraries. Links that no icon uses are dropped, and an icon whose link is
/// to another type of icon loses it.
void libLinksLoadAll(FileIndex file);
Error libLinksStoreAll(FileIndex file);
/// Gives a file that has no link table an empty one.
void libLinksCreateStored(FileIndex file);

}  // namespace loom
