#pragma once

// The cursor takes its shape from what lies under it, and some responses match as soon as it gets there.

#include <optional>

#include "core/ids.h"
#include "platform/base/geometry.h"

namespace loom {

class RuntimeModule;

RuntimeModule& cursorsModule();

// The Hot Spot and Hot Object responses in force that have a cursor or match by its position.

/// Does nothing for a response that does neither; one that is there already is only enabled.
void exCursorAreaAdd(IconId response);
bool exCursorAreaHas(IconId response);
void exCursorAreaRemove(IconId response);
/// An area counts while its interaction waits (enabled) and its condition holds (active).
void exCursorAreaEnable(IconId response, bool on);
void exCursorAreaActive(IconId response, bool on);

/// The areas that expressions last gave.
void exAreaRectSet(IconId response, const Rect& area);
std::optional<Rect> exAreaRectGet(IconId response);
void exAreaRectRemove(IconId response);

/// The mouse has moved with no button down. Answers whether that matched a response.
bool exCursorUpdate(Point point);
/// Chooses the cursor again for where the mouse is, and matches nothing.
void exCursorRecompute();
/// Shows the saved cursor.
void exCursorReset();

/// In the logical coordinates of the presentation.
Point exMousePos();

bool exMatchesByCursor(IconId response);
/// If the response was matched by the cursor, which is still there: has the held interaction released when
/// it leaves, and answers true.
bool exCursorMatchArm(IconId response);

}  // namespace loom
