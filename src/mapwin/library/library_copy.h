// Copying a single icon between a course and a library, or between libraries, and linking to one.
#pragma once

#include "storage/icons/icon_copy.h"
#include "storage/icons/property_tags.h"
#include "storage/libraries/library_links.h"

namespace loom {

enum class CopyExtent : bool {
    Whole,
    WithoutContent,  ///< Without all that a linked icon reads from its library icon.
};

/// A copy in another file, not yet in its tree and no response, with the variables and text styles that it
/// uses. Where the source refers to itself the copy refers to `self`, or without one to itself. It is not yet
/// among the back-references. Null after a failure, which has been reported.
IconId libCopyIcon(IconId source, FileIndex target, CopyExtent extent, IconId self = {});
/// The same, referring to itself, telling what failed instead of reporting it.
Result<IconId> libCopyIconSilently(IconId source, FileIndex target, CopyExtent extent);

/// Whether a linked icon reads the property from its library icon.
bool libIsContentTag(PropertyTag tag);
void libDropContentProperties(IconId icon);

/// Its link name, or the one that it will get with its first link.
std::string libLinkNameFor(IconId libraryIcon);
/// Makes the course icon a link to the library icon, which gets a link name when it has none. False, with
/// nothing changed, when the link cannot be stored.
bool libLinkIcon(IconId courseIcon, IconId libraryIcon, UnusedLink formerLink);
/// Whether linking to a library would exceed their limit, which the author is then told.
bool libLinkExceedsLimit(FileIndex library);

/// Deletes an icon without children for good, with its references.
void libDeleteIcon(IconId icon);

}  // namespace loom
