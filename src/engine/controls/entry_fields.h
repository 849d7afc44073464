#pragma once

// The one field into which the learner types for all Text Entry responses of an interaction
// (`ObjectNumber::EntryField`).

#include <functional>
#include <string_view>

#include "core/ids.h"
#include "graphics/display/display_object.h"
#include "text/object/text_object.h"

namespace loom {

class DlgTextTarget;

/// Where the field is until the author moves it.
inline constexpr Rect kFirstEntryFieldRect{150, 150, 320, 168};

/// By the stored rectangle, which is made when it is missing, and the expressions. Moves the field there.
Rect exEntryFieldRect(IconId interaction);
/// Creates the field, or activates the one that is there.
void exEntryFieldShow(IconId interaction);

// These do nothing unless the field is on the screen.

/// Lets the learner type. Without `keepText` its text is selected; without `forceFocus` it leaves the
/// keyboard to an object that has it.
bool exEntryFieldActivate(IconId interaction, bool keepText, bool forceFocus);
void exEntryFieldDeactivate(IconId interaction);
/// For a piece that is paused or continued.
void exEntryFieldSetState(IconId interaction, bool active);
/// For an interaction that is left: the field goes, or its text stays like any other display.
void exEntryFieldLeave(IconId interaction);
/// Shows or hides the entry marker.
void exEntryFieldSetActive(IconId interaction, bool marker);
void exEntryFieldSetFrame(IconId interaction, bool frame);
void exEntryFieldSetText(IconId interaction, std::string_view text);
/// Keeps the entry text of an earlier visit from passing for what the field holds now.
void exEntryFieldStoreText(IconId interaction);
/// Shows the entry text, which a script may have changed.
void exEntryFieldLoadText(IconId interaction);

// The author's text commands.

/// Whose field they are for: that of an open properties dialog, else the current icon's, else none.
IconId exEntryInteraction();
/// Whether that field is on the screen, and no display is being edited.
bool exEntryFieldActive();
/// And whether the active window is one whose commands go there.
bool exEntryCommandTarget();
/// For reading its attributes, as with `textObjGetState`; null unless `exEntryFieldActive`.
TextObject* exEntryTextObject();
/// Lets `format` change the attributes of the whole text, which is selected for it, and stores them with the
/// interaction: `exEntryFormat([](TextObject& text) { textObjSetSize(text, 18); })`.
void exEntryFormat(const std::function<void(TextObject&)>& format);

/// Those two, as the Text menu and the toolbar use them.
DlgTextTarget& exEntryTextTarget();

/// `TextCopy`, `TextCut` and `TextPaste`, on the field of the current interaction.
void exEntryCopy();
void exEntryCut();
void exEntryPaste();

}  // namespace loom
