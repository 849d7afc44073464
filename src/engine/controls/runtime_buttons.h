#pragma once

// The buttons in the presentation window: that of a Button response (`ObjectNumber::Button`), and the
// Continue button of an icon that waits or pauses (`ObjectNumber::ContinueButton`).

#include <string>

#include "engine/objects/runtime_object.h"
#include "text/fonts/text_platform.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

/// Does nothing when the icon has that button already.
void exButtonCreate(IconId icon, ObjectNumber number, bool enabled);
DisplayObjectPtr makeBlankButton();

// These do nothing unless the button is on the screen.

/// Takes its look, label, place and options from the icon again.
void exButtonRefresh(IconId icon, ObjectNumber number = ObjectNumber::Button);
/// Shows the `checked` of the icon's run entry.
void exButtonSetChecked(IconId icon, ObjectNumber number = ObjectNumber::Button);
void exButtonEnable(IconId icon, ObjectNumber number, bool enabled);
/// Whether its interaction takes input. Hiding shows only when the engine falls idle, so that a quick
/// branch does not make the buttons flicker.
void exButtonShow(IconId response, bool shown);
void exButtonsApplyPendingHides();

/// As from the keyboard: it goes down and up, and acts. False when it cannot be pressed.
bool exButtonPress(IconId icon, ObjectNumber number = ObjectNumber::Button);
/// For the Enter key: only the default button of a response is pressed.
bool exButtonPressDefault();

/// Tells the buttons which object the pointer is over, if any; answers the cursor that this asks for.
std::optional<CursorRef> exButtonsPointerOver(const DisplayObject* object);

/// Keeps an interaction's buttons in front of its display while that is dragged, or puts them back.
void exButtonsLift(IconId interaction, bool lifted);
/// Brings them to the front of its layer.
void exButtonsRestack(IconId interaction);

/// Makes a Button response's area large enough for its button and label.
void exButtonRefit(IconId response);
/// For when the file's Continue button has gained or lost a margin: grows or shrinks all stored places.
void exContinuePlacesInflate(FileIndex file, int by);

// The label that an icon stores; on a file's top icon, that of the Continue button.

std::string exButtonLabelText(IconId icon);
/// Without a platform, it is noted only when the text would need translating.
Error exButtonSetLabel(IconId icon, std::string_view text, std::optional<TextPlatform> platform = {});

}  // namespace loom
