#pragma once

// What `BackDoor` tells of the senders of plug-in events and of what Event responses await.

#include "lang/functions/binding.h"

namespace loom {

/// A selector, then the response icon, the sender, the event and a flag, each read where it is needed.
/// A number outside its range gives 0 or an empty text.
Value backDoorEventQuery(Arguments arguments);

}  // namespace loom
