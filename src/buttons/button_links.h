#pragma once

// Which button a Button response shows, and which one is the default of a file.

#include <set>

#include "core/ids.h"

namespace loom {

ButtonId buttonIdOfIcon(IconId response);
/// A default that no longer exists is replaced by that of a new course.
ButtonId buttonFileDefault(FileIndex file);

/// For a Button response, which is refitted and redrawn; or for icon 1, whose button is the file's default.
void buttonAssignToIcon(IconId icon, ButtonId id);
/// Before an icon stops being a Button response.
void buttonUnlinkIcon(IconId icon);
/// Gives `to`, which uses no button yet, the button of `from`. False when that cannot be copied.
bool buttonCopyIconButton(IconId from, IconId to);

/// How much an area grows on every side when its button is exchanged; it may be negative.
int buttonAreaAdjust(ButtonId from, ButtonId to);

/// Responses that show one of these buttons, which have been deleted, get button 0.
void buttonClearDeletedRefs(FileIndex file, const std::set<uint16_t>& numbers, bool showProgress);
/// Refits and redraws what shows a button that was changed.
void buttonRedrawUsers(ButtonId id);

}  // namespace loom
