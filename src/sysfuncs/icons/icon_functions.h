#pragma once

// The functions that are about an icon: its place in the tree, its display and what it holds.

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// Binds all of the below.
void bindIconFunctions();

void bindIconTreeFunctions();
void bindIconDisplayFunctions();
void bindIconContentFunctions();
void bindLoadingFunctions();
void bindMediaFunctions();
void bindVideoFunctions();

/// What a script means by -1, where a function can work on all icons at once.
inline constexpr IconId kEveryIcon(UINT32_MAX);

/// It exists, and is none of the icons that every file has.
bool sfIsOrdinaryIcon(IconId icon);

/// Scripts number an icon's lists from 0, in the order of `kChildLists`. `None` for any other number.
ChildList sfChildListNumbered(int number);

/// While a display is being edited, scripts show and play nothing.
bool sfToolboxIsOpen();

/// Where the headers of the two kinds of movie hold the width and the height, 16 bits each.
inline constexpr size_t kInternalMovieSizeOffset = 16;
inline constexpr size_t kExternalMovieSizeOffset = 8;

/// The size that a movie's header gives; 0 by 0 when the header is missing or short.
Size sfMovieSize(IconId movie);

}  // namespace loom
