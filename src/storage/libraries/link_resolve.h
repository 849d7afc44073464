#pragma once

// Reaching the content of an icon that may be linked to a library icon. Each is a direct look-up.

#include <string>

#include "core/ids.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The library icon; null when the icon is not linked or its link is broken.
IconId libLinkedIcon(IconId icon);
/// The icon itself when it is not linked, otherwise `libLinkedIcon`.
IconId libResolveIcon(IconId icon);
/// The content record of `libResolveIcon`.
RecordId libResolvedIconMedia(IconId icon);
/// The icon that holds an expression of `icon`: those of assets, media files and display objects lie with
/// the library icon.
IconId libExpressionTarget(IconId icon, PropertyTag tag);

/// The title for lists: "Library|Title" for an icon of a library, "{Title}" for a linked one.
std::string iconQualifiedTitle(IconId icon);

}  // namespace loom
