#pragma once

// The Button Editor's combo boxes that say where a state gets its graphic, its label and its sound.

#include "buttons/button_record.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// The data of their entries.
enum class PartChoice { None = 0, SameAs = 1, Own = 2 };

PartChoice partChoiceOf(const ButtonStateEntry& entry, ButtonPart part);
void fillPartChoices(Window dialog, int item, const ButtonRecord& button, ButtonState state, ButtonPart part);

/// Asks before an image or a sound is lost. False when nothing was changed.
bool applyPartChoice(ButtonDefinition& button, ButtonState state, ButtonPart part, PartChoice choice);

}  // namespace loom
