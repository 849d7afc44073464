#pragma once

// Which media properties of an icon name the external files that it uses.

#include <vector>

#include "core/ids.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The media properties, in tag order, that name files linked to rather than kept in the course. For a
/// Display or Interaction icon these are the ones that the linked pictures of its content use; a picture
/// kept in the course, or a property that no picture uses any more, names none. A Movie or Sound icon
/// names its media file's.
std::vector<PropertyTag> mediaLinkedFileTags(IconId icon);

}  // namespace loom
