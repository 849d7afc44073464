#pragma once

// The sound that the button editor imports for a button's state.

#include "buttons/button_sounds.h"
#include "platform/base/error.h"

namespace loom {

/// The sound of a file that the author chooses in the import dialog, which offers sounds only and no link, as
/// a button of `file` keeps it. `SaveCancelled` when no file was chosen. A failure leaves no record behind.
Result<ButtonSound> impButtonSound(FileIndex file);

}  // namespace loom
