#pragma once

// Visiting, and rewriting, every reference that an icon holds.

#include <functional>
#include <optional>

#include "storage/references/icon_reference.h"

namespace loom {

/// May change `entry.reference`, which is then stored back; an icon reference that it empties is dropped
/// from a list of objects or senders. Returns false to stop the walk.
using ReferenceVisitor = std::function<bool(ReferenceEntry& entry)>;

/// False when the visitor stopped the walk or a part of the icon could not be read or written back; what
/// was rewritten until then stays. An icon whose `sel::kMayHoldReferences` is clear is skipped, and a
/// complete walk brings that flag and `sel::kTextHoldsReferences` up to date.
bool iconForEachReference(IconId icon, const ReferenceVisitor& visit);

/// One entry for each thing that the icon refers to, with the number of references to it.
std::optional<ReferenceList> iconCollectReferences(IconId icon);

/// Removes the senders of an Event response that name no icon; returns how many.
int iconDropEmptySenders(IconId response);

}  // namespace loom
