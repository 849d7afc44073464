#pragma once

// Between an icon's stored display and the edited list. Both tell the author what goes wrong.

#include <optional>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/geometry.h"

namespace loom {

/// Fills the edited list, with the picture's corner at `place`; for an icon that is linked to a library, with
/// one object that can only be moved.
bool loadDisplay(IconId icon, std::optional<Point> place);

enum class Storing : uint8_t {
    Stored,
    Discarded,  ///< The author has given up the changes; the icon is as it was.
    Failed,     ///< The icon and the edited list are as they were.
};
/// Makes the edited list the icon's display.
Storing storeDisplay(IconId icon);

/// Writes a picture as the icon's content; no bytes delete it. False when the author gives up.
bool dispEditStore(IconId icon, ByteView picture);

}  // namespace loom
