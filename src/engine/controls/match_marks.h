#pragma once

// The check boxes of Hot Spots with "Mark on Match". One runtime object draws all those of an interaction.

#include "core/ids.h"
#include "graphics/display/display_object.h"

namespace loom {

/// Does nothing unless one of its responses has a mark.
void exMarksShow(IconId interaction);
void exMarksRemove(IconId interaction);
/// Has the response's mark painted again; for a change of its area, call it before and after.
void exMarkInvalidate(IconId response);
/// For a response that is being deleted: one that has a mark takes the marks of its interaction with it.
void exMarkRemoveFor(IconId response);

DisplayObjectPtr makeBlankMatchMarks();

}  // namespace loom
