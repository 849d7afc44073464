// The editing operations that take icons into libraries and out of them. One that fails changes nothing.
#pragma once

#include "toolkit/commands/edit_op.h"

namespace loom {

/// `AddToLibrary` and `AddCopyToLibrary`: the course's `op.icon` into the library of `op.mapIcon`.
bool libEditAddToLibrary(EditOp& op);
/// `UnlinkToCopy`: gives `op.icon` its content back, and deletes the library icon.
bool libEditUnlinkToCopy(EditOp& op);
/// `PlaceLinked` and `PlaceCopy`: the library's `op.icon` to `op.dropPoint` in `op.window`.
bool libEditPlaceOnMap(EditOp& op);
/// `MoveBetweenLibraries` and `CopyBetweenLibraries`: `op.icon` into the library of `op.mapIcon`.
bool libEditCopyBetweenLibraries(EditOp& op);

/// For a drop from the icon palette.
void libAddPaletteIcon(Window window, IconType type);

}  // namespace loom
