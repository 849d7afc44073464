#pragma once

// The objects of the display that is being edited, and the selection, which may also hold objects of other
// icons. Nothing here paints: whoever ends a change calls `tbShowChanges`.

#include <vector>

#include "graphics/display/display_list.h"

namespace loom {

using ObjectRefs = std::vector<DisplayObjectPtr>;

/// Empty while no session is open.
DisplayList& tbEditedList();
/// The object that stands for that list in the presentation's.
bool tbIsEditorMarker(const DisplayObject& object);
/// For the session: puts the edited list on the screen, behind an object or else in front of all.
void tbShowEditedList(DisplayObjectId before);
/// Takes it off the screen, and empties it.
void tbDropEditedList();

// ---- Changing the list. Each is part of the open undo step.

/// Puts it in front, selected.
DisplayObjectId tbAddObject(DisplayObjectPtr object);
void tbRemoveSelected();
/// Makes these objects, from the back to the front, all that the list holds.
void tbArrange(const ObjectRefs& objects);
ObjectRefs tbEditedObjects();
/// For an object of either list.
void tbMoveObject(DisplayObject& object, Point offset);

/// To be called when members of groups may have changed their size.
void tbRefitGroups();
/// Tells an object that its move or resize is over, and has the change saved with its icon.
void tbEndGeometryChange(DisplayObject& object);

// ---- The selection

/// These answer whether anything changed.
bool tbSelectObject(DisplayObject& object, bool select);
bool tbSelectAllInList(const DisplayList& list, bool select);
void tbDeselectAll();
/// Selects the object of either list that has this id, or holds the one that has. Gives the latter.
DisplayObject* tbSelectById(DisplayObjectId id);

/// From the back to the front.
ObjectRefs tbSelectedEdited();
/// The same after the selected objects of other icons.
ObjectRefs tbSelectedAnywhere();

/// Visits the selected edited objects of a kind, and those in selected groups.
template <typename Kind, typename Visit>
void tbForEachSelected(Visit&& visit) {
    for (const DisplayObjectPtr& object : tbSelectedEdited()) dispForEachOfKind<Kind>(*object, visit);
}

/// Paints what waits, and has the palettes and the toolbar follow.
void tbShowChanges();

}  // namespace loom
