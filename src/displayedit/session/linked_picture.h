#pragma once

#include "graphics/display/display_object.h"

namespace loom {

/// Stands for the display of an icon that is linked to a library: it shows the library's picture, and can
/// only be moved.
DisplayObjectPtr makeLinkedPicture(IconId icon, const Rect& bounds);

}  // namespace loom
