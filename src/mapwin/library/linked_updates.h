// Bringing the settings of linked icons up to date from their library icons. What they show needs no update:
// it is always read from the library.
#pragma once

#include <span>

#include "core/ids.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

/// False, with nothing changed, when the course icon is not linked to that library icon or the copy fails.
bool libUpdateLinkedIcon(IconId libraryIcon, IconId courseIcon);
/// Of every icon of the course that is linked to it.
bool libUpdateAllLinked(IconId libraryIcon);
/// The same for these course icons, as one step that Undo takes back.
bool libUpdateIconsUndoably(std::span<const IconId> courseIcons);

/// The operations `LibraryUpdates` and `UndoLibraryUpdates`.
bool libEditForEachPending(EditOp& op);

}  // namespace loom
