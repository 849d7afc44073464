#pragma once

// What the style tables ask of those who use styles. Each may be left empty.

#include <functional>
#include <span>

#include "core/ids.h"
#include "text/styles/text_style.h"

namespace loom {

struct TextStyleHosts {
    /// The engine: whether the presentation holds hot text, whose styles must then stay.
    std::function<bool()> presentationHasHotText;
    /// The display editor: forget the undo step, whose texts may use styles that were just dropped.
    std::function<void()> discardEditorUndo;
    /// `wordwrapIcons`: lays out the icons' texts again. False when it did not get through them all.
    std::function<bool(std::span<const IconId> icons, Flags<TextStyleFlag> marks)> reformatIcons;
};

TextStyleHosts& textStyleHosts();

}  // namespace loom
