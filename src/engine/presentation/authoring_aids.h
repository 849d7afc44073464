#pragma once

// What the author can do with the objects of a paused piece.

#include "graphics/display/display_object.h"

namespace loom {

/// For a double click on an object or a member of one. False when it has no editor.
bool simOpenObjectEditor(DisplayObjectId id);

// Undoing a drag.

/// After the drop; the object's `savedBounds` are where it was.
void simRememberMovedObject(const DisplayObject& object);
/// Whether that very object is still there.
bool simSelectedObjectValid();
/// Moves it back; a second call moves it forth again.
void simShowSelectedObject();
void simForgetSelection();

/// Whether the author has yet to give the icon its content.
bool simIconIsEmpty(IconId icon);
/// The same, as the run sees it before the icon's own calculation runs: a Movie icon whose file is named by
/// an expression, which that calculation may set, is empty only without a movie, and its file is looked for
/// as the movie opens.
bool simIconIsEmptyBeforeCalc(IconId icon);

}  // namespace loom
