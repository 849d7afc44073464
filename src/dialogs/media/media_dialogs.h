#pragma once

namespace loom {

/// The properties of a Sound icon.
void soundDialogRegister();
/// The properties of a Movie icon.
void movieDialogRegister();

}  // namespace loom
