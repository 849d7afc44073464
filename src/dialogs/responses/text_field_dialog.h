#pragma once

#include "core/ids.h"
#include "platform/drawing/dc.h"

namespace loom {

/// "Properties: Interaction Text Field".
void textFieldDialogRegister();

/// "abc" as the interaction's entry field would show it.
void drawEntryFieldSample(Dc dc, IconId interaction, const Rect& rect);

}  // namespace loom
