#pragma once

// The floating window with the tools, and the palettes that come and go with it.

#include "core/ids.h"

namespace loom {

void tbRegisterToolbox();

bool tbIsOpen();
/// Creates the window with the palettes that were open last time, or gives it to another icon.
bool tbOpenWindow(IconId icon, bool visible);
void tbCloseWindow();
/// With `enable` false, hides the toolbox and the palettes until it is called with true.
void tbSuspend(bool enable);

void tbInvalidate();
/// The picture, the branch or the title of an icon has changed.
void tbRefreshIfIcon(IconId icon);
/// Has the palettes and the toolbar show the attributes of the selection, once the present message is over.
void tbRequestRefresh();

}  // namespace loom
