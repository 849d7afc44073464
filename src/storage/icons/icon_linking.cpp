// The operations of icon_tree.h that change the tree.

#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

void setParent(IconId icon, IconId parent) {
    editIconHeader(icon, [parent](IconHeader& header) { header.parent = parent.number(); });
}

void setNext(IconId icon, IconId next) {
    editIconHeader(icon, [next](IconHeader& header) { header.nextSibling = next.number(); });
}

/// The target is the sibling or the parent of the new place. A place inside the icon's own branch would
/// make a loop that nothing reaches, and that walks up the tree never leave.
bool canLink(IconId icon, IconId target) {
    return iconIsValid(icon) && iconIsValid(target) && icon.file() == target.file() &&
           !iconIsWithin(target, icon);
}

/// Makes whatever leads to `icon`, a sibling or the head of a list, lead to `replacement`.
void redirectLinkTo(IconId icon, IconId replacement) {
    // A previous sibling is the one link to `icon`, so the search ends there. Without one, the
    // icon can only be the head of one of its parent's lists, and each list is tried.
    if (const IconId previous = iconPrevSibling(icon)) return setNext(previous, replacement);
    const IconId parent = iconParent(icon);
    for (ChildList list : kChildLists) {
        // An empty `icon` would equal the head of an empty list, so it is ruled out first.
        if (icon && iconFirstChild(parent, list) == icon) iconSetListHead(parent, replacement, list);
    }
}

void clearPlace(IconId icon) {
    setNext(icon, {});
    setParent(icon, {});
}

}  // namespace

void iconSetListHead(IconId parent, IconId child, ChildList list) {
    editIconHeader(parent, [&](IconHeader& header) { header.setListHead(list, child.number()); });
}

void iconLinkAfter(IconId icon, IconId sibling) {
    if (!canLink(icon, sibling)) return;
    // The old successor is read before the next step overwrites it: to put X after A in A, B, X
    // first leads to B, then A to X. Whatever led to `icon` before is not touched, so an icon
    // linked elsewhere must go through `iconUnlink` first.
    setNext(icon, iconNextSibling(sibling));
    setNext(sibling, icon);
    setParent(icon, iconParent(sibling));
}

void iconLinkFirst(IconId icon, IconId parent, ChildList list) {
    const bool hasList =
        list == ChildList::Main || (list != ChildList::None && iconType(parent) == IconType::Framework);
    if (!hasList || !canLink(icon, parent)) return;
    setNext(icon, iconFirstChild(parent, list));
    iconSetListHead(parent, icon, list);
    setParent(icon, parent);
}

void iconLinkAt(IconId icon, IconId parent, ChildList list, int position) {
    if (position <= 1) return iconLinkFirst(icon, parent, list);
    // Positions count from 1, so position 3 means after child 2. Without such a child the icon
    // goes to the end.
    const IconId previous = iconNthChild(position - 1, parent, list);
    previous ? iconLinkAfter(icon, previous) : iconLinkLast(icon, parent, list);
}

void iconLinkLast(IconId icon, IconId parent, ChildList list) {
    const IconId last = iconLastChild(parent, list);
    last ? iconLinkAfter(icon, last) : iconLinkFirst(icon, parent, list);
}

void iconUnlink(IconId icon) {
    redirectLinkTo(icon, iconNextSibling(icon));
    clearPlace(icon);
}

void iconGroupRange(IconId first, IconId last, IconId map) {
    if (!canLink(map, first) || !canLink(map, last)) return;
    // With A, B, C, D and the range B to C, A comes to lead to `map`, `map` to D, and C to
    // nothing. D is read from C before that link is cut. `last` must lie at or after `first` in
    // the same list.
    redirectLinkTo(first, map);
    setParent(map, iconParent(first));
    setNext(map, iconNextSibling(last));
    setNext(last, {});
    iconSetListHead(map, first, ChildList::Main);
    for (IconId child : iconChildren(map)) setParent(child, map);
}

void iconUngroup(IconId map) {
    const IconId last = iconLastChild(map);
    if (!last) return iconUnlink(map);
    for (IconId child : iconChildren(map)) setParent(child, iconParent(map));
    // If `map` stands between A and D and holds B and C, the result is A, B, C, D. The map's own
    // links are still needed here and in the next step, so they are cleared last.
    redirectLinkTo(map, iconFirstChild(map));
    setNext(last, iconNextSibling(map));
    iconSetListHead(map, {}, ChildList::Main);
    clearPlace(map);
}

void fileClearTopList(FileIndex file) { iconSetListHead(topIcon(file), {}, ChildList::Main); }

}  // namespace loom
