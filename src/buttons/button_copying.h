#pragma once

// Copying buttons within a file and between files.

#include "buttons/button_record.h"
#include "platform/base/error.h"

namespace loom {

/// Whether they look and sound the same, whatever their names and files.
bool buttonIsIdentical(const ButtonDefinition& a, const ButtonDefinition& b);
std::optional<ButtonId> buttonFindIdentical(const ButtonDefinition& button, FileIndex target);

/// A button with its own copies of the picture, the sounds and the label styles. It is not yet in the
/// target's list: pass it to `buttonAdd`, `buttonReplace` or `buttonFreeData`. A failure leaves nothing
/// behind.
Result<ButtonDefinition> buttonCopyToFile(const ButtonDefinition& button, FileIndex target);

/// That button in the target file: itself, an identical one there, or else a new copy.
std::optional<ButtonId> buttonBringToFile(ButtonId id, FileIndex target);

}  // namespace loom
