#pragma once

// The colours of icons, and those that a course chooses for its presentation.

#include "core/ids.h"
#include "platform/base/color.h"
#include "storage/icons/icon_options.h"

namespace loom {

inline constexpr int kIconColorCount = 16;
inline constexpr Color kDefaultChromaKey = Color::hex(0xFF00FF);

/// White for a code that is not in the table.
Color colorTableEntry(IconColor code);
Color colorOfIcon(IconId icon);
/// Stamps the icon as modified.
void colorSetIconColor(IconId icon, IconColor code);

/// What the presentation is painted on: the system's window colour when the course asks to match it.
Color colorFileBackground();
/// The colour that the course holds; white when it has none or no course is open.
Color colorFileBackgroundStored();
Color colorFileChromaKey();

}  // namespace loom
