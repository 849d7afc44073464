// The floating windows in which the learner chooses a page. The course has their texts and their places.
#pragma once

#include <array>
#include <string>

#include "engine/navigation/nav_record.h"
#include "platform/base/geometry.h"
#include "toolkit/dialog/dialog_ids.h"

namespace loom {

inline constexpr std::array kNavigationWindows = {DialogId::FindWord, DialogId::FindWordWithContext,
                                                  DialogId::RecentPages};

void exSearchDialogOpen(const NavRecord& record);
void exRecentPagesOpen(const NavRecord& record);
/// Does nothing unless the window is open.
void exRecentPagesRefill();
void exCloseNavigationWindows();

/// The text of a window's title, prompt or button: that of the icon, which is a course's top, or the default.
std::string exIconPropertyText(IconId icon, PropertyTag tag);
/// The icon's title as the learner sees it, without its comment.
std::string navPageTitle(IconId page);

/// On the screen, with the frame. An empty rectangle forgets the place.
std::optional<Rect> exNavDialogRectGet(DialogId dialog);
void exNavDialogRectSet(DialogId dialog, const Rect& rect);

}  // namespace loom
