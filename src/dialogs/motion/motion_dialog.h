#pragma once

namespace loom {

/// Registers "Properties: Motion Icon".
void motionDialogRegister();

}  // namespace loom
