#pragma once

// The windows in which calculations are written, one for each icon: `windOpen(WindowType::Calculation, id)`.
// What is typed reaches the icon only when it compiles.

#include <optional>
#include <string>
#include <string_view>

#include "core/ids.h"
#include "platform/controls/edit.h"
#include "text/fonts/font_choices.h"

namespace loom {

void calcWindowRegister();

/// None while the icon's calculation is not open.
Window calcWindowOf(IconId icon);

// The text in an icon's open window. Its lines end in CR LF, and positions are byte offsets into it. Without
// a window these give nothing or false. A change counts as the author's: it is stored with the window.

std::optional<std::string> calcWindowGetText(IconId icon);
bool calcWindowSetText(IconId icon, std::string_view text);
std::optional<EditRange> calcWindowSelection(IconId icon);
/// Also scrolls there. The selection shows while another window has the focus.
bool calcWindowSelect(IconId icon, EditRange range);
/// The author can undo it, and the caret stands behind the new text.
bool calcWindowReplace(IconId icon, EditRange range, std::string_view text);

// The font that all the windows share.

FaceAndSize calcWindowFontRead();
void calcWindowFontWrite(const FaceAndSize& font);

}  // namespace loom
