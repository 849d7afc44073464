/*
 * Keeps lists of the icons that refer to a thing, each with a count, and brings them in line when
 * an icon's references change. For an icon's update, the reference walk yields what the icon holds
 * now, then `bkrefApplyBatch` sorts that by list and loads, edits and saves each list once. Lists
 * about icons, and about user variables qualified by an icon, are properties of that icon; the
 * others are items of record groups that the file header names. Entries are sorted on loading and
 * stay so through edits, because `setEntry` finds its place by binary search.
 */
#include "storage/references/back_references.h"

#include <algorithm>
#include <map>

#include "core/containers/tag_list.h"
#include "core/time/wait_cursor.h"
#include "platform/base/arithmetic.h"
#include "storage/groups/file_group.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

constexpr uint16_t kHighestUserVariable = 8192;
constexpr size_t kStoredEntrySize = 4;
constexpr size_t kClearedGroupSize = 3;

// Decides where a variable's list lies. Variable 8192 qualified by icon 5 has its list with icon
// 5; variable 8193, or any variable without a qualifier, has it in the file's group.
bool isIconVariable(const IconReference& target) {
    return target.kind == ReferenceKind::Variable && target.id && target.subId <= kHighestUserVariable;
}

/// The same for all references that share one list.
IconReference listKeyOf(IconReference target) {
    if (target.namesIcon()) return IconReference::toIcon(target.id);
    // The group tells its items apart by `subId` alone. With the icon number left in, one stored
    // list would get two keys in a batch, and the second pass would overwrite the holder's count
    // from the first.
    if (!isIconVariable(target)) target.setIconNumber(0);
    return target;
}

bool liesWithAnIcon(const IconReference& target) { return target.namesIcon() || isIconVariable(target); }

std::optional<HeaderWord> groupWordOf(const IconReference& target) {
    switch (target.kind) {
    case ReferenceKind::Variable: return HeaderWord::VariableBackReferences;
    case ReferenceKind::Function: return HeaderWord::FunctionBackReferences;
    case ReferenceKind::TextStyle: return HeaderWord::StyleBackReferences;
    default: return std::nullopt;
    }
}

// `nullopt` means that the list cannot be read; empty bytes mean that nothing refers to the
// target.
std::optional<Bytes> loadEntries(const IconReference& target) {
    if (liesWithAnIcon(target)) {
        if (!iconIsValid(target.id)) return std::nullopt;
        if (target.namesIcon()) return iconPropGet(target.id, PropertyTag::BackReferences);
        return copyOf(
            TagListView(iconPropView(target.id, PropertyTag::VariableBackReferences)).find(target.subId));
    }
    const std::optional<HeaderWord> word = groupWordOf(target);
    if (!word || !fileSlotIsOpen(target.file())) return std::nullopt;
    const RecordId group = fileRecordOf(target.file(), *word);
    // An existing group that cannot be loaded has to fail here. Taken for an empty list, it would
    // let the next save drop the entries already stored.
    if (rmRecordExists(group) && !rmGetRecord(group)) return std::nullopt;
    return fg_get_item(group, target.subId);
}

bool saveIconVariableEntries(const IconReference& target, ByteView entries) {
    TagList lists{TagListView(iconPropView(target.id, PropertyTag::VariableBackReferences))};
    if (!lists.setItem(target.subId, entries)) return false;
    const ByteView item = lists.isEmpty() ? ByteView() : lists.bytes();
    return !failed(iconPropSet(target.id, PropertyTag::VariableBackReferences, item));
}

bool saveGroupEntries(const IconReference& target, HeaderWord word, ByteView entries) {
    // With no group in the file there is nothing to remove, and going on would create a record to
    // hold nothing.
    if (entries.empty() && !fileRecordOf(target.file(), word)) return true;
    const Result<RecordId> group = fileEnsureRecord(target.file(), word);
    if (!group) return false;
    rmSetRecordWriteThrough(*group, false);
    const Error error = fg_put_item(*group, rmRecordType(*group), target.subId, entries);
    fileForgetMissingRecord(target.file(), word);
    return !failed(error);
}

// Erases any former entry and inserts the new one at the same place, which keeps the order. With
// entries (3,1) and (7,2), icon 7 and count 5 give (3,1) and (7,5); count 0 leaves (3,1).
void setEntry(BackRefList& list, uint16_t icon, uint16_t count) {
    if (list.target.namesIcon() && list.target.id.number() == icon) return;
    auto place = std::ranges::lower_bound(list.entries, icon, {}, &BackRef::icon);
    if (place != list.entries.end() && place->icon == icon) place = list.entries.erase(place);
    if (count != 0) list.entries.insert(place, {icon, count});
}

// The visitor answers false at the first use qualified by `named`, which ends `forEachUse` with
// false, so false there means found. Function uses are passed over. The code is a copy, so nothing
// is stored. Without a code host the answer is false.
bool hasExpressionNaming(IconId holder, IconId named) {
    IconCodeHost* language = iconHosts().code;
    const auto namesAnother = [named](ExpressionUse& use) {
        return use.isFunction || use.qualifier != named.number();
    };
    return language && std::ranges::any_of(iconPropTags(holder), [&](PropertyTag tag) {
               if (!isExpressionTag(tag)) return false;
               Bytes code = iconPropGet(holder, tag);
               return !language->forEachUse(code, namesAnother);
           });
}

std::optional<ReferenceList> collectAfterChange(IconId icon) {
    // The walk skips an icon whose flag is clear, so a reference added by the change would go
    // unseen. The walk itself sets the flag back to what it finds.
    iconSetInfo(icon, sel::kMayHoldReferences, true);
    return iconCollectReferences(icon);
}

}  // namespace

std::optional<BackRefList> bkrefListLoad(const IconReference& target) {
    const std::optional<Bytes> stored = loadEntries(target);
    if (!stored) return std::nullopt;
    BackRefList list{target};
    // Bytes that do not fill a whole entry are ignored: 10 stored bytes give two entries.
    for (ByteReader in(*stored); in.remaining() >= kStoredEntrySize;)
        list.entries.push_back({in.u16(), in.u16()});
    std::ranges::sort(list.entries, {}, &BackRef::icon);
    return list;
}

bool bkrefListSave(const BackRefList& list) {
    ByteWriter out;
    for (const BackRef& entry : list.entries) out.u16(entry.icon).u16(entry.count);
    if (list.target.namesIcon())
        return !failed(iconPropSet(list.target.id, PropertyTag::BackReferences, out.view()));
    if (isIconVariable(list.target)) return saveIconVariableEntries(list.target, out.view());
    const std::optional<HeaderWord> word = groupWordOf(list.target);
    return word && saveGroupEntries(list.target, *word, out.view());
}

// Changes the list in memory only, while the flag goes to the target icon at once. The caller
// still has to call `bkrefListSave`.
void bkrefListApply(BackRefList& list, uint16_t icon, uint16_t count) {
    setEntry(list, icon, count);
    bkrefRefreshReferencedFlag(list);
}

bool bkrefListRemoveIcons(BackRefList& list, std::span<const uint16_t> icons) {
    return std::erase_if(list.entries,
                         [icons](BackRef entry) { return std::ranges::count(icons, entry.icon); }) > 0;
}

void bkrefRefreshReferencedFlag(const BackRefList& list) {
    if (!list.target.namesIcon()) return;
    const IconId target = list.target.id;
    const auto namesIt = [target](BackRef entry) {
        return hasExpressionNaming(target.withNumber(entry.icon), target);
    };
    // An icon is kept out of its own list, so its own expressions are searched separately.
    iconSetInfo(target, sel::kNamedInExpression,
                std::ranges::any_of(list.entries, namesIt) || hasExpressionNaming(target, target));
}

bool bkrefApplyBatch(std::span<const ReferenceEntry> entries) {
    std::map<IconReference, std::map<uint16_t, int>> countsByList;
    for (const ReferenceEntry& entry : entries) {
        const IconReference& target = entry.reference;
        // Skipped because loading the list of a missing icon fails, which would end the whole
        // batch.
        const bool targetIsGone = liesWithAnIcon(target) && !iconIsValid(target.id);
        if (target.isEmpty() || target.isUnresolved() || targetIsGone) continue;
        // Counts are added up before any list is touched, since `setEntry` replaces a count. If
        // icon 9 refers to icon 5 twice directly and once by name, the list of icon 5 gets (9,3).
        countsByList[listKeyOf(target)][entry.holder] += entry.count;
    }
    for (const auto& [target, counts] : countsByList) {
        std::optional<BackRefList> list = bkrefListLoad(target);
        if (!list) return false;
        // The sum is an `int` and is capped at 65535 to fit the stored field.
        for (const auto& [holder, count] : counts) setEntry(*list, holder, saturate<uint16_t>(count));
        bkrefRefreshReferencedFlag(*list);
        if (!bkrefListSave(*list)) return false;
    }
    return true;
}

bool bkrefUpdate(IconId icon, const ReferenceList& former) {
    std::optional<ReferenceList> entries = collectAfterChange(icon);
    if (!entries) return false;
    // A zero adds nothing to a reference that is still held, but makes an entry for one that is
    // gone. If the icon referred to A and B before and now refers to B twice, A gets 0, which
    // removes the entry, and B gets 2.
    for (const ReferenceEntry& entry : former) entries->push_back({entry.reference, icon.number(), 0});
    return bkrefApplyBatch(*entries);
}

bool bkrefAddIcon(IconId icon) { return bkrefUpdate(icon, {}); }

// Needs the icon's content still in place, as the walk tells which lists to take the icon out of.
bool bkrefRemoveIcon(IconId icon) {
    std::optional<ReferenceList> entries = collectAfterChange(icon);
    if (!entries) return false;
    for (ReferenceEntry& entry : *entries) entry.count = 0;
    return bkrefApplyBatch(*entries);
}

bool bkrefRemoveFromList(const IconReference& target, std::span<const uint16_t> icons) {
    std::optional<BackRefList> list = bkrefListLoad(target);
    if (!list) return false;
    if (!bkrefListRemoveIcons(*list, icons)) return true;
    bkrefRefreshReferencedFlag(*list);
    return bkrefListSave(*list);
}

std::vector<IconId> bkrefReferrers(const IconReference& target) {
    std::vector<IconId> referrers;
    // A list that cannot be loaded gives the same empty result as one without entries. Entries may
    // name icons that no longer exist, hence the check on each.
    for (const BackRef& entry : bkrefListLoad(target).value_or(BackRefList{}).entries) {
        if (const IconId icon(target.file(), entry.icon); iconIsValid(icon)) referrers.push_back(icon);
    }
    return referrers;
}

int bkrefCountReferrers(const IconReference& target) {
    int count = 0;
    for (const BackRef& entry : bkrefListLoad(target).value_or(BackRefList{}).entries) {
        if (iconIsValid({target.file(), entry.icon})) count += entry.count;
    }
    return count;
}

// Goes on after a failure, so as much as possible is cleared, and reports it at the end.
bool bkrefClearFile(FileIndex file) {
    bool cleared = true;
    for (HeaderWord word : {HeaderWord::VariableBackReferences, HeaderWord::FunctionBackReferences,
                            HeaderWord::StyleBackReferences}) {
        if (fileRecordOf(file, word)) cleared &= !failed(filePutRecord(file, word, Bytes(kClearedGroupSize)));
    }
    for (IconId icon : iconsOfFile(file)) {
        iconSetInfo(icon, sel::kNamedInExpression, false);
        cleared &= !failed(iconPropDelete(icon, PropertyTag::BackReferences));
        cleared &= !failed(iconPropDelete(icon, PropertyTag::VariableBackReferences));
    }
    return cleared;
}

bool bkrefRebuildFile(FileIndex file) {
    const WaitCursor busy;
    // The old lists go only when the new ones are known.
    ReferenceList entries;
    for (IconId icon : iconsOfFile(file)) {
        waitCursorTick();
        const std::optional<ReferenceList> held = collectAfterChange(icon);
        if (!held) return false;
        entries.insert(entries.end(), held->begin(), held->end());
    }
    fileSetModified(file);
    // Clearing comes first because a batch touches just the lists that it has entries for;
    // outdated lists of other targets would otherwise remain.
    return bkrefClearFile(file) && bkrefApplyBatch(entries);
}

}  // namespace loom
