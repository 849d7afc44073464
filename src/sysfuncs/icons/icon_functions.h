#pragma once

// The functions that are about an icon: its place in the tree, its display and what it holds.

#include "core/ids.h"

namespace loom {

/// Binds all of the below.
void bindIconFunctions();

void bindIconTreeFunctions();
void bindIconDisplayFunctions();
void bindIconContentFunctions();
void bindLoadingFunctions();
void bindMediaFunctions();

/// What a script means by -1, where a function can work on all icons at once.
inline constexpr IconId kEveryIcon(UINT32_MAX);

/// It exists, and is none of the icons that every file has.
bool sfIsOrdinaryIcon(IconId icon);

/// While a display is being edited, scripts show and play nothing.
bool sfToolboxIsOpen();

}  // namespace loom
