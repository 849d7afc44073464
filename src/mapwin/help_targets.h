#pragma once

namespace loom {

/// Tells the click-for-help mode what lies under a point of a map window and of the icon palette.
void mapHelpTargetsInit();

}  // namespace loom
