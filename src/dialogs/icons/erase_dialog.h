#pragma once

#include "core/ids.h"

namespace loom {

void eraseDialogRegister();

/// Shows in the presentation window what the Erase icon does, with its transition.
void dlgErasePreview(IconId eraseIcon);

}  // namespace loom
