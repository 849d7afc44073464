#pragma once

namespace loom {

/// Change Icon Properties. Its user value is the map whose selected icons are changed.
void batchDialogRegister();

}  // namespace loom
