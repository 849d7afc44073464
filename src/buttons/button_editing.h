#pragma once

// Changing a button's parts. Work on a copy from `buttonCopyToFile`: images and sounds change in the file at
// once.

#include <functional>

#include "buttons/button_record.h"
#include "text/styles/style_table.h"

namespace loom {

/// Gives the state a graphic or label of its own, set like the one that "Same as" refers to.
void buttonPartOn(ButtonRecord& button, ButtonState state, ButtonPart part);
/// Takes the state's own part away, with its data. It then borrows one, or shows none.
void buttonPartOff(ButtonDefinition& button, ButtonState state, ButtonPart part, bool borrow = false);
/// Deletes the picture and the sounds.
void buttonFreeData(ButtonDefinition& button);

/// The style of the label that the state shows.
TextStyleId buttonLabelStyle(FileIndex file, const ButtonRecord& button, ButtonState state);
/// Gives the state's label a changed copy of that style, or an equal one that the file has.
void buttonChangeLabelStyle(ButtonDefinition& button, ButtonState state,
                            const std::function<void(TextStyle&)>& change);

/// `box` is relative to where an image without an offset has its corner.
void buttonSetLabelBox(ButtonRecord& button, ButtonState state, const Rect& box);
void buttonSetImageOffset(ButtonRecord& button, ButtonState state, Point offset);

}  // namespace loom
