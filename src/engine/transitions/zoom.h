#pragma once

#include "engine/objects/runtime_object.h"

namespace loom {

/// If the pending transition is a zoom, lets the icon's content grow out of its centre, or shrink into it;
/// after that it is off the screen, for the caller to erase. Other objects never zoom.
void exZoom(IconId icon, ObjectNumber number, bool appear);

}  // namespace loom
