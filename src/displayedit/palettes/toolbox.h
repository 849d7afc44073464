#pragma once

// The floating window with the tools, and the palettes that come and go with it.

#include "core/ids.h"
#include "platform/base/geometry.h"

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
/// The title of the edited icon reads anew, as after a change of how titles are mapped.
void tbRefreshTitle();
/// Has the palettes and the toolbar show the attributes of the selection, once the present message is over.
void tbRequestRefresh();

/// While the author presses or drags in the edited display, the Toolbox's caption tells the size of the
/// rectangle that is drawn or picked, or the place of the pointer, in the presentation's coordinates, in
/// place of the icon's title; `tbEndReadout` puts the title back when the press is over.
void tbShowSize(const Rect& rect);
void tbShowPosition(Point point);
void tbEndReadout();

}  // namespace loom
