#pragma once

namespace loom {

/// Registers "Properties: Sprite Icon".
void spriteDialogRegister();

}  // namespace loom
