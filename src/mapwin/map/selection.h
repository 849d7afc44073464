// The selected icons of the course, of one library at a time, and of the clip file. Every change is
// redrawn and announced to the dialogs. The icon of the active map window counts as selected too, which
// shows in the window above it.
#pragma once

#include <vector>

#include "core/containers/id_set.h"
#include "core/ids.h"
#include "platform/windows/window_handle.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

// ---- Single icons

/// In the order of selection; empty for a file that keeps no selection.
const IdSet& mapSelectionList(FileIndex file);
bool mapIsSelected(IconId icon);
/// Selecting an icon of another library ends the selection in the previous one.
void mapSetSelected(IconId icon, bool selected = true);
void mapToggleSelected(IconId icon);

// ---- Queries. The icon that a window shows is never counted.

/// The selected icons that the map's window shows, in flow order. Also for the root of a library.
std::vector<IconId> mapSelectedIn(IconId map);
IconId mapFirstSelectedIn(IconId map);
/// Null unless exactly one icon is selected.
IconId mapSingleSelection(Window window);
bool mapHasSelection(Window window);
bool mapHasSelectionExceptLinked(Window window);
IconId mapActiveSingleSelection();
bool mapActiveHasSelection();
/// Of two or more selected icons, the first map that is selected together with an icon that it shows.
IconId mapSelectionNestedOwner(FileIndex file);

// ---- Changing many

void mapSelectAll(Window window);
/// Also for a library window.
void mapDeselectAll(Window window);
/// Deselects every icon of the course that the map's window does not show.
void mapDeselectOutside(IconId map);
void mapClearSelection(FileIndex file);
void mapSelectionClearAll();
/// Names the library that keeps a selection; that of any other ends.
void mapSetLibrarySelectionFile(FileIndex library);
void mapSelectAttached(IconId icon);

// ---- Before an operation

enum class SelectionUse : uint8_t { Cut, Copy, Clear, ChangeProperties };

/// Asks the author about branches of the active map window that are only partly selected, and selects the
/// rest when told to. False when the author cancels.
bool mapCheckSelectionFor(SelectionUse use);
/// Gives the operation the selected icons of its map, unless it has some already.
void mapSelectionSnapshot(EditOp& op);

}  // namespace loom
