#pragma once

// What icons store about their Continue buttons.

#include <string>

#include "core/ids.h"
#include "platform/base/geometry.h"

namespace loom {

std::string exContinueLabel(FileIndex file);

/// An icon that has no place yet is given one, where the last Continue button was put.
Rect exContinuePlace(IconId icon);
void exContinuePlaceStore(IconId icon, const Rect& place);

}  // namespace loom
