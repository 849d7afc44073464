#pragma once

// How an icon places an object: a displayed icon its own, a Motion icon the one that it moves.

#include "storage/icons/icon_properties.h"

namespace loom {

/// The values of `Positioning` and of `MotionType` in one.
enum class Placement : uint8_t { AtPoint, PathToEnd, OnPath, OnLine, InArea, Unchanged };

Placement placementOf(IconId icon);

constexpr bool hasPath(Placement kind) { return kind == Placement::PathToEnd || kind == Placement::OnPath; }
/// It has a base point and an end point.
constexpr bool hasSpan(Placement kind) { return kind == Placement::OnLine || kind == Placement::InArea; }

/// Whether the path, the span, the condition or one of the six position expressions belongs to that kind.
bool placementUses(Placement kind, PropertyTag tag);

}  // namespace loom
