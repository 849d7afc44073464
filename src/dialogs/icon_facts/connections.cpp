/*
 * Lists the references between icons as pairs with an origin. `leadingFrom` reads what one icon
 * refers to, and `connectionsOf` builds everything on it: for references that lead to an icon it
 * asks for the referrers, then reads theirs and keeps those that end at that icon.
 */
#include "dialogs/icon_facts/connections.h"

#include <set>

#include "core/text/string_table.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/references/back_references.h"

namespace loom {
namespace {

// The ids run on from the first, so the last is 7151.
enum Text { kExpressionText = 7148, kTargetObjectText, kHotObjectText, kHotTextText };

std::vector<Connection> leadingFrom(IconId icon) {
    std::vector<Connection> found;
    iconForEachReference(icon, [&](const ReferenceEntry& entry) {
        // This is a range test, so it depends on the order of the values in `ReferenceOrigin`.
        const bool repeatsAnExpression = entry.origin >= ReferenceOrigin::Dependencies &&
                                         entry.origin <= ReferenceOrigin::AssetDependencies;
        if (entry.reference.namesIcon() && iconIsValid(entry.reference.id) && !repeatsAnExpression)
            found.push_back({icon, entry.reference.id, entry.origin});
        return true;
    });
    return found;
}

}  // namespace

std::vector<Connection> connectionsOf(IconId icon, ConnectionFilter filter) {
    std::vector<Connection> listed;
    // The set only tells what is already listed; the vector keeps the order of discovery. An
    // icon's reference to itself can turn up in several passes.
    std::set<Connection> seen;
    // A null `to` stands for any icon.
    const auto list = [&](IconId from, IconId to) {
        for (const Connection& connection : leadingFrom(from)) {
            if ((!to || connection.to == to) && seen.insert(connection).second) listed.push_back(connection);
        }
    };
    for (const IconId subject : filter.within ? iconSubtree(icon) : std::vector{icon}) {
        list(subject, subject);
        if (filter.to) {
            for (const IconId referrer : bkrefReferrers(IconReference::toIcon(subject)))
                list(referrer, subject);
        }
        // With `within` and `to` but not `from`, only references that lead to the icons are
        // listed, besides those to themselves.
        if (filter.from || (filter.within && !filter.to)) list(subject, {});
    }
    return listed;
}

std::string connectionTypeName(const Connection& connection) {
    using enum ReferenceOrigin;
    switch (connection.origin) {
    case Expression:
    case ObjectExpression:
    case MediaExpression:
    case AssetExpression: return strLoadText(kExpressionText);
    case TargetObject: return strLoadText(kTargetObjectText);
    case HotObject: return strLoadText(kHotObjectText);
    case DisplayText: return strLoadText(kHotTextText);
    // Other origins are named after the type of the icon that refers.
    default: return iconTypeName(iconType(connection.from));
    }
}

}  // namespace loom
