/*
 * Answers where an icon stands in its file's tree and what role it has there, without changing any
 * link. An icon stores only the numbers of its parent, next sibling and first child, and each is
 * completed with the file of the icon asked about. Questions that have no stored answer, such as
 * the previous sibling or the position, are settled by walking a list from its head. Roles follow
 * from the type of the icon or of its parent. A Framework needs extra care throughout, since its
 * pages are attached icons while its entry and exit lists are flowlines.
 */
#include "storage/icons/icon_tree.h"

#include <algorithm>

#include "storage/icons/icon_header.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

bool hasType(IconId icon, std::initializer_list<IconType> types) {
    return std::ranges::find(types, iconType(icon)) != types.end();
}

// Leaves out Framework, unlike `iconTypeHasBranches`. A Framework parent alone does not make an
// icon attached, so callers treat that type separately.
bool hasBranches(IconId icon) {
    return hasType(icon, {IconType::Interaction, IconType::Decision, IconType::Movie, IconType::Sound});
}

}  // namespace

bool iconIsValid(IconId icon) { return iconType(icon) != IconType::Free; }
IconType iconType(IconId icon) { return iconTreeFields(icon).type; }
AttachKind iconAttachKind(IconId icon) { return iconTreeFields(icon).attachKind; }

int iconCount(FileIndex file) {
    return std::ranges::count_if(iconsOfFile(file),
                                 [](IconId icon) { return icon.number() >= kFirstIconNumber; });
}

IconId iconParent(IconId icon) { return icon.withNumber(iconTreeFields(icon).parent); }
IconId iconNextSibling(IconId icon) { return icon.withNumber(iconTreeFields(icon).nextSibling); }

IconId iconFirstChild(IconId parent, ChildList list) {
    // Only a Framework has lists beside the main one, and they lie in its settings.
    const IconTreeFields& fields = iconTreeFields(parent);
    if (list == ChildList::Main) return parent.withNumber(fields.firstChild);
    // Other types give null here, so loops over `kChildLists` can be run on any icon.
    return fields.type == IconType::Framework ? parent.withNumber(iconHeader(parent).listHead(list))
                                              : IconId();
}

IconId iconPrevSibling(IconId icon) {
    for (ChildList list : kChildLists) {
        // Starts afresh for each list. With pages 10 and 11 and entry icons 20 and 21, icon 20
        // gives null rather than 11, and 21 gives 20.
        IconId previous;
        for (IconId sibling : iconChildren(iconParent(icon), list)) {
            if (sibling == icon) return previous;
            previous = sibling;
        }
    }
    return {};
}

IconId iconLastChild(IconId parent, ChildList list) {
    IconId last;
    for (IconId child : iconChildren(parent, list)) last = child;
    return last;
}

IconId iconNthChild(int n, IconId parent, ChildList list) {
    // Counting down from below 1 would never reach 0, so the list is not walked at all.
    if (n < 1) return {};
    for (IconId child : iconChildren(parent, list)) {
        if (--n == 0) return child;
    }
    return {};
}

int iconChildCount(IconId parent, ChildList list) {
    const auto children = iconChildren(parent, list);
    return std::distance(children.begin(), children.end());
}

int iconPosition(IconId icon) {
    const IconId parent = iconParent(icon);
    // Counts within the icon's own list: the first icon of a Framework's entry flowline is at 1,
    // however many pages there are.
    const auto siblings = iconChildren(parent, iconListOf(parent, icon));
    int position = 0;
    for (IconId sibling : siblings) {
        ++position;
        if (sibling == icon) return position;
    }
    return 0;
}

ChildList iconListOf(IconId parent, IconId child) {
    // Nothing is searched here, so `Main` does not prove that the child is in the list.
    if (iconType(parent) != IconType::Framework) return ChildList::Main;
    for (ChildList list : kChildLists) {
        if (iconIsInList(parent, child, list)) return list;
    }
    return ChildList::None;
}

bool iconIsInList(IconId parent, IconId icon, ChildList list) {
    const auto children = iconChildren(parent, list);
    return std::find(children.begin(), children.end(), icon) != children.end();
}

bool iconIsWithin(IconId icon, IconId ancestor) {
    // The climb begins at the icon itself and ends at a null parent, so a null icon is within
    // nothing.
    for (; icon; icon = iconParent(icon)) {
        if (icon == ancestor) return true;
    }
    return false;
}

// If Interaction 10 has responses 11 and 12 and is followed by 13, the order is 10, 11, 12, 13. A
// Map's children are not entered, and the climb goes up one level only: when the parent has no
// next sibling, the result is null.
IconId iconNextInFlow(IconId icon) {
    if (iconHasChildLists(icon) && iconFirstChild(icon)) return iconFirstChild(icon);
    if (const IconId next = iconNextSibling(icon)) return next;
    return iconIsAttached(icon) ? iconNextSibling(iconParent(icon)) : IconId();
}

bool iconHasChildLists(IconId icon) { return hasBranches(icon) || iconType(icon) == IconType::Framework; }
bool iconParentOwnsLists(IconId icon) { return hasBranches(iconParent(icon)); }
bool iconIsAttached(IconId icon) { return iconParentOwnsLists(icon) || iconIsFrameworkPage(icon); }
bool iconIsResponse(IconId icon) { return iconType(iconParent(icon)) == IconType::Interaction; }
bool iconIsResponse(IconId icon, AttachKind kind) {
    // The kind alone is not enough, because branches of a Movie or Sound also use Conditional and
    // TimeLimit.
    return iconAttachKind(icon) == kind && iconIsResponse(icon);
}
bool iconIsMediaSync(IconId icon) { return hasType(iconParent(icon), {IconType::Sound, IconType::Movie}); }
bool iconIsDecisionPath(IconId icon) { return iconType(iconParent(icon)) == IconType::Decision; }

bool iconIsFrameworkPage(IconId icon) {
    const IconId parent = iconParent(icon);
    // Icons on the entry and exit flowlines have the same parent, so only a search of the main
    // list tells a page from them.
    return iconType(parent) == IconType::Framework && iconIsInList(parent, icon, ChildList::Main);
}

bool iconHasContent(IconId icon) { return iconHasContentRecord(icon) || iconType(icon) == IconType::Movie; }

bool iconHasContentRecord(IconId icon) {
    return hasType(icon, {IconType::Display, IconType::Interaction, IconType::Sprite});
}

bool iconIsMapLike(IconId icon) { return hasType(icon, {IconType::Map, IconType::KnowledgeObject}); }
bool iconIsContainer(IconId icon) { return iconIsMapLike(icon) || iconType(icon) == IconType::Framework; }

IconId iconEnclosingFlowIcon(IconId icon) {
    // Starts at the parent, so an icon that has child lists itself is not its own answer.
    for (IconId ancestor : iconAncestors(icon)) {
        if (iconHasChildLists(ancestor)) return ancestor;
    }
    return {};
}

IconId iconFlowOwner(IconId parent, ChildList list) {
    // Attached icons run on the line where their parent stands: for a response of an Interaction
    // in Map 8 that is Map 8. Icons in a Map, or in a Framework's entry or exit list, run on the
    // parent's own line.
    return list == ChildList::Main && iconHasChildLists(parent) ? iconParent(parent) : parent;
}

IconId iconFlowOwnerOf(IconId icon) {
    const IconId parent = iconParent(icon);
    return iconFlowOwner(parent, iconListOf(parent, icon));
}

}  // namespace loom
