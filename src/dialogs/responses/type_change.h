#pragma once

#include "core/ids.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// Gives the response the type, with the options that it needs, and redraws it.
void changeResponseType(IconId response, AttachKind type);

}  // namespace loom
