#pragma once

#include <string>
#include <vector>

#include "core/ids.h"
#include "graphics/picture/host.h"
#include "text/object/text_object.h"

namespace loom {

/// The characters of each text in the stored display of a Display or Interaction icon, or of its library
/// icon, from back to front. A text that cannot be read is empty.
/// The characters stay as the fields leave them, so that positions in them are those of the shown text.
std::vector<std::string> displayTextsOf(IconId icon, PigFieldMode fields);
/// A text as its reader sees it: the fields' values, without the characters that stand hidden in the
/// place of empty ones and of the backslash of a literal brace.
struct ShownText {
    std::string text;
    std::vector<TextRange> hidden;  ///< What of the whole text is left out.

    /// Where a position of the whole text falls in the shown one.
    int shownPosition(int position) const;
};

std::vector<ShownText> displayShownTextsOf(IconId icon);

}  // namespace loom
