#pragma once

// For every icon, variable, function and text style: the icons of its file that refer to it. An editor keeps
// them current:
//
//     const auto before = iconCollectReferences(icon);
//     ... change the icon ...
//     bkrefUpdate(icon, *before);
//
// After a failure (false) the lists that were already saved stay saved; `bkrefRebuildFile` mends all.

#include <optional>
#include <span>
#include <vector>

#include "storage/references/reference_walk.h"

namespace loom {

struct BackRef {
    uint16_t icon = 0;  ///< The number of the referring icon.
    uint16_t count = 0;

    friend bool operator==(BackRef, BackRef) = default;
};

struct BackRefList {
    IconReference target;
    std::vector<BackRef> entries;  ///< Sorted by icon number.
};

/// Fails for an icon, or a qualifying icon, that does not exist, and when the list cannot be read.
std::optional<BackRefList> bkrefListLoad(const IconReference& target);
/// An empty list removes what was stored.
bool bkrefListSave(const BackRefList& list);

/// Sets the entry of one referring icon; a count of 0 removes it. An icon is never in its own list.
void bkrefListApply(BackRefList& list, uint16_t icon, uint16_t count);
/// True when any entry went.
bool bkrefListRemoveIcons(BackRefList& list, std::span<const uint16_t> icons);
/// Recomputes `sel::kNamedInExpression` of the icon that the list is about.
void bkrefRefreshReferencedFlag(const BackRefList& list);

/// Sets each holder's count in the list of its reference. Both kinds of reference to an icon share one
/// list, so their counts are added. References that are empty or unresolved are skipped.
bool bkrefApplyBatch(std::span<const ReferenceEntry> entries);
inline bool bkrefApplyOne(const ReferenceEntry& entry) { return bkrefApplyBatch({&entry, 1}); }

/// After the icon's references changed; `former` is what `iconCollectReferences` gave before.
bool bkrefUpdate(IconId icon, const ReferenceList& former);
/// After an icon was pasted or imported.
bool bkrefAddIcon(IconId icon);
/// Before an icon is deleted.
bool bkrefRemoveIcon(IconId icon);
bool bkrefRemoveFromList(const IconReference& target, std::span<const uint16_t> icons);

/// The existing icons that refer to the thing, in number order, and the sum of their references.
std::vector<IconId> bkrefReferrers(const IconReference& target);
int bkrefCountReferrers(const IconReference& target);

bool bkrefClearFile(FileIndex file);
bool bkrefRebuildFile(FileIndex file);

}  // namespace loom
