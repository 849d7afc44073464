#pragma once

namespace loom {

/// "Properties: Response", "Response Type" and "Properties: Interaction Icon".
void responseDialogRegister();
void responseTypeDialogRegister();
void interactionDialogRegister();

}  // namespace loom
