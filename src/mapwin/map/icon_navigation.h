// Bringing an icon before the author.
#pragma once

#include "core/ids.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// Makes it the only selected icon, scrolls to it and opens the editor on its title.
void mapSelectOnlyIcon(IconId icon);
/// The same, after storing the title that is being edited; nothing happens when that is refused.
void mapSelectAndShow(IconId icon);
/// Opens the maps down to the icon and selects it. With `behind`, their windows stay behind that one.
void mapGoToIcon(IconId icon, Window behind = {});

/// Both go round in the icon's own list, and give null when it is alone there.
IconId mapNextIconInFlow(IconId icon);
IconId mapPrevIconInFlow(IconId icon);
/// Tab and Shift+Tab.
void mapSelectNextIcon(Window window, bool forward);

}  // namespace loom
