#pragma once

// The tab control of a dialog with pages: a frame with a strip of tabs along its bottom. A page's controls
// are children of the dialog, which the control shows and hides. It never switches by itself: a click or an
// arrow key sends `ControlNote::TabChosen`, and the dialog decides. Tabs count from 1; 0 is none.

#include <string>
#include <string_view>

#include "platform/windows/window_handle.h"

namespace loom {

inline constexpr int kMostTabs = 16;
inline constexpr size_t kMostPageControls = 32;

/// Appends a tab for a page of the dialog's layout and returns its number. A hidden tab is not in the strip
/// and cannot be selected, but can lend its page. 0 when there is no such page, no room or a page of more
/// controls than a tab holds, and for a shown tab after a hidden one.
int addTab(Window tabs, int pageId, bool shown = true);
/// Adds all the pages of the dialog's layout, in their order. False when one is refused.
bool addLayoutTabs(Window tabs);
/// Also destroys the controls of its page that no other tab lists.
bool removeTab(Window tabs, int tab);

int shownTabCount(Window tabs);
int currentTab(Window tabs);
/// Shows that page in place of the current one; for 0, none. False for a tab beyond the strip.
bool selectTab(Window tabs, int tab);
/// Asks the dialog for a tab, as the user's click does.
void chooseTab(Window tabs, int tab);
/// Asks for the tab `step` places from the current one, going round.
void chooseNeighbourTab(Window tabs, int step);

/// Clicks on a disabled tab are ignored.
bool enableTab(Window tabs, int tab, bool enable);
std::string tabCaption(Window tabs, int tab);
void setTabCaption(Window tabs, int tab, std::string_view caption);
/// From now on `target` shows the controls of `source`.
void shareTabPage(Window tabs, int source, int target);

}  // namespace loom
