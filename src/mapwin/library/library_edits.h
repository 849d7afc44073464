// The editing operations that take icons into libraries and out of them. One that fails changes nothing.
#pragma once

#include <string_view>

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

/// A new icon at the top of the library that the window shows, titled, shown and selected; null when the
/// type cannot live in a library, which has been told. For an import, which fills it afterwards.
IconId libAddNewIcon(Window window, IconType type, std::string_view title);

}  // namespace loom
