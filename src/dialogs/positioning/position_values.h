#pragma once

// Between the place of the object and the values in the Initial (or Destination) fields.

#include "dialogs/positioning/layout_fields.h"
#include "dialogs/positioning/placed_object.h"

namespace loom {

/// Gives the fields the values of the place where the object is. One that holds an expression stays.
void animShowDestination(IconId icon, const PlacedObject& object, LayoutFields& fields);

/// Stores the fields and moves the object to where they put it. Does nothing while one has a fault.
void layoutMoveToInitial(IconId icon, PlacedObject& object, LayoutFields& fields);

}  // namespace loom
