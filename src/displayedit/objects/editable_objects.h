#pragma once

// The editor's own kinds of shapes and bitmaps, which add attributes, rubber bands and the handles of their
// tools to the kinds of the graphics folder.

#include "graphics/display/picture_objects.h"

namespace loom {

DisplayObjectPtr makeEditableShape(const PigShape& shape, const GraphicStyle& style);
/// Makes these kinds, and editable texts.
GraphicObjectFactory& editableObjectFactory();

/// What is dragged in place of an object of that style: its outline, inverted.
GraphicStyle rubberBandStyle(const GraphicStyle& style);

}  // namespace loom
