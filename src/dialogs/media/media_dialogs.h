#pragma once

namespace loom {

/// The properties of a Sound icon.
void soundDialogRegister();

}  // namespace loom
