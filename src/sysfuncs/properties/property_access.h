#pragma once

// The ways in which the rows of the property table reach into an icon.

#include "storage/icons/icon_properties.h"
#include "sysfuncs/properties/icon_property.h"

namespace loom::prop {

// ---- Of any icon: plain_access.cpp

/// Refuses a number that the field cannot hold.
IconPropAccess setting(IconSelector selector);
IconPropAccess flag(IconSelector selector);
IconPropAccess invertedFlag(IconSelector selector);
IconPropAccess expression(PropertyTag tag);
IconPropAccess text(PropertyTag tag);
/// Succeeds and does nothing.
IconPropAccess ignored();
IconPropAccess readOnly(IconPropAccess access);
IconPropAccess writeOnly(IconPropAccess access);
/// Refuses any other kind of value.
IconPropAccess textsOnly(IconPropAccess access);

IconPropAccess calculation();
IconPropAccess modificationTime();
IconPropAccess description();
IconPropAccess size();
IconPropAccess keywords();
IconPropAccess countdown();
IconPropAccess pauseButton();
IconPropAccess interactionEraseWhen();
IconPropAccess eraseList();
IconPropAccess syncPosition();
IconPropAccess navigationKind();
IconPropAccess navigationTarget();

// ---- Of responses: response_access.cpp

IconPropAccess responseType();
IconPropAccess responseBranching();
IconPropAccess perpetual();
IconPropAccess autoMatch();
IconPropAccess matchKind();
IconPropAccess button();
IconPropAccess cursor();

enum class Measure : uint8_t { Left, Top, Width, Height };
/// A whole number changes the stored rectangle; any other text is kept as an expression.
IconPropAccess responseArea(Measure measure);
IconPropAccess entryField(Measure measure);

// ---- Of displayed objects: object_access.cpp

IconPropAccess positioning();
IconPropAccess movable();
IconPropAccess pathPoints();
IconPropAccess pathShape();
/// These three are set to the text of an expression that gives an icon.
IconPropAccess hotObject();
IconPropAccess targetObject();
IconPropAccess movedObject();

// ---- Of the way things are drawn: look_access.cpp

IconPropAccess transition(TransitionSlot slot);
IconPropAccess transitionDuration(TransitionSlot slot);
IconPropAccess transitionSmoothness(TransitionSlot slot);
IconPropAccess affectedArea();
IconPropAccess drawMode();
/// Of the icon whose frames a Movie icon shows.
IconPropAccess movieMode();
IconPropAccess entryTextMode();
IconPropAccess antiAlias();

}  // namespace loom::prop
