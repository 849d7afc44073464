// Finding the way among icons, naming them, and reading where the flow has been.

#include "core/search/text_match.h"
#include "engine/executors/executors.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_settings.h"
#include "engine/kernel/run_table.h"
#include "lang/compiler/name_resolution.h"
#include "lang/functions/binding.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "sysfuncs/icons/icon_functions.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

// The script's list number goes through sfChildListNumbered here and in the functions below, so
// that counting, finding and numbering agree on which children they mean.
int childCount(IconId parent, int list) { return iconChildCount(parent, sfChildListNumbered(list)); }
IconId firstChild(IconId parent, int list) { return iconFirstChild(parent, sfChildListNumbered(list)); }
IconId lastChild(IconId parent, int list) { return iconLastChild(parent, sfChildListNumbered(list)); }

IconId childNumbered(IconId parent, int n, int list) {
    // Children count from 1; an n of 0 or less gives the null icon and is not passed on to
    // iconNthChild.
    return n >= 1 ? iconNthChild(n, parent, sfChildListNumbered(list)) : IconId();
}

/// An icon further down has the number of the child that holds it.
int numberOfChild(IconId parent, IconId icon, int list) {
    if (!iconIsValid(parent)) return 0;
    while (icon && iconParent(icon) != parent) icon = iconParent(icon);
    // The climb has ended at a direct child of the parent, or at the null icon when the icon lies
    // elsewhere in the tree. From two levels below a child it takes two steps up and answers with
    // that child's position. A child in another list than the one asked for gives 0.
    return icon && iconListOf(parent, icon) == sfChildListNumbered(list) ? iconPosition(icon) : 0;
}

std::string typeName(int type) {
    // The range is checked before the cast, as a script may pass any integer; a number outside it
    // gives empty text.
    const bool isKnown = type >= raw(IconType::Display) && type <= raw(IconType::KnowledgeObject);
    return isKnown ? iconTypeName(IconType(type)) : "";
}

Result<IconId, ExprError> findIcon(const Value& titleOrNumber) {
    if (titleOrNumber.isEmpty()) return ExprError::NoSuchIcon;
    // Text is taken as a title even when it consists of digits; other values are taken as an icon
    // number in the course file.
    if (titleOrNumber.isText()) return exprResolveIconTitle(kCourseFile, titleOrNumber.text());
    const IconId icon(kCourseFile, uint16_t(valueToInteger(titleOrNumber)));
    if (!iconIsValid(icon)) return ExprError::NoSuchIcon;
    return icon;
}

IconId iconIdOf(const Value& titleOrNumber) {
    const Result<IconId, ExprError> icon = findIcon(titleOrNumber);
    // The status is reported whether or not the icon was found; a failure then answers with the
    // null icon.
    reportEvalStatus(icon.error(), valueToText(titleOrNumber));
    return icon.valueOr({});
}

std::string titleOf(IconId icon) { return sfIsOrdinaryIcon(icon) ? titleGet(icon) : ""; }

/// Runs either way, and puts a CR between two titles.
std::string loggedTitles(int from, std::optional<int> until) {
    const int size = exIconLogSize();
    int to = until.value_or(from);
    // Only a range wholly outside the log is empty; one that overlaps it is cut to fit. With a
    // size of 5, from 8 until 3 becomes 5 to 3 and runs through entries 5, 4 and 3.
    if (std::max(from, to) < 0 || std::min(from, to) > size) return {};
    from = std::clamp(from, 0, size);
    to = std::clamp(to, 0, size);

    std::string titles;
    const int step = to < from ? -1 : 1;
    // The loop stops one step past the end, so both ends are included, and a missing second
    // argument gives exactly one entry.
    for (int entry = from; entry != to + step; entry += step) {
        if (const IconId icon = exIconLogGet(entry); iconIsValid(icon)) titles += titleGet(icon) + '\r';
    }
    // Each title brought its own CR, so the last one goes; pop_back must not be called on an empty
    // string.
    if (!titles.empty()) titles.pop_back();
    return titles;
}

void replaceLastPath(IconId decision) {
    const IconId last = exLastResponse(decision);
    if (!iconIsValid(decision) || !last) return;
    // Were it the only unused path, a choice by chance would be sure to take it again.
    const bool startsOver =
        iconGetInfo(decision, sel::kDecisionBranching) == DecisionBranching::RandomToUnusedPath &&
        std::ranges::none_of(iconChildren(decision).toVector(),
                             [](IconId path) { return exRunEntry(path).available; });
    // With all paths used, the whole decision is reset; while one is still unused, giving back the
    // last makes two to choose from.
    if (startsOver) return exDecisionResetPaths(decision);
    exRunEntry(last).available = true;
}

void replaceSelection(std::optional<IconId> icon) {
    if (!icon) {
        replaceLastPath(exCurrentDecision());
    } else if (iconType(*icon) == IconType::Decision) {
        // A Decision icon gets all its paths reset, whereas a single path icon only becomes
        // available itself. Other icons change nothing.
        exDecisionResetPaths(*icon);
    } else if (iconIsDecisionPath(*icon)) {
        exRunEntry(*icon).available = true;
    }
}

}  // namespace

void bindIconTreeFunctions() {
    sysfnBind(SysFn::IconNext, iconNextSibling);
    sysfnBind(SysFn::IconPrev, iconPrevSibling);
    sysfnBind(SysFn::IconParent, iconParent);
    sysfnBind(SysFn::IconNumChildren, childCount);
    sysfnBind(SysFn::IconFirstChild, firstChild);
    sysfnBind(SysFn::IconLastChild, lastChild);
    sysfnBind(SysFn::ChildIDToNum, numberOfChild);
    sysfnBind(SysFn::ChildNumToID, childNumbered);
    sysfnBind(SysFn::IconType, [](IconId icon) { return raw(iconType(icon)); });
    sysfnBind(SysFn::IconTypeName, typeName);
    sysfnBind(SysFn::IconID, iconIdOf);
    sysfnBind(SysFn::IconTitle, titleOf);
    sysfnBind(SysFn::IconTitleShort, [](IconId icon) { return matchStripComment(titleOf(icon)); });
    sysfnBind(SysFn::IconLogID, exIconLogGet);
    sysfnBind(SysFn::IconLogTitle, loggedTitles);
    sysfnBind(SysFn::ReplaceSelection, replaceSelection);
}

}  // namespace loom
