#pragma once

// What a response, a path or a page has shown stays until the moment that its erase option names.

#include <vector>

#include "storage/icons/icon_options.h"
#include "storage/icons/icon_properties.h"

namespace loom {

/// A page goes after the next entry and a pane upon exit; any other icon has its own option.
EraseWhen exEraseOptionOf(IconId icon);

/// Notes that the flow has left a branch, whose displays now wait for their moment.
void exEraseChildLeft(IconId parent, IconId child);

/// Erases what the icon's branches have left for this moment or an earlier one. After `UponExit` the rest
/// stays for good.
void exEraseChildren(IconId icon, EraseWhen moment);

/// Leaves the displays from that sequence number on to the branching icon.
void exEraseRegister(IconId branching, int sequence, EraseWhen when);
/// The same for a response that is left for elsewhere. It goes no later than a branch that holds it.
void exEraseRegisterResponse(IconId branching, IconId response);

/// A response is matched: erases what the one before it left until the next entry.
void exEraseOnMatch(IconId response);

/// A call has returned: applies the called icon's option.
void exEraseAfterReturn(IconId called);
/// Erases what `exEraseAfterReturn` has put off until the next entry.
void exErasePendingAfterReturn();

/// Leaves what a pane has shown, given any icon on it, until its framework is left.
void exErasePane(IconId framework, IconId iconOnPane);

/// For a jump back along a flowline: erases what the icons behind this one have shown, and stops the sound
/// or the video that one of them plays.
void exEraseFollowing(IconId icon);

/// Erases every object that is not listed; without `erase` they are only taken off the screen.
void exEraseMatching(const std::vector<IconObjectRef>& kept, bool erase);

}  // namespace loom
