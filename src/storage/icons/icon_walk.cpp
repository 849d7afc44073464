/*
 * Turns the links between icons into lists and visits, with a vector of pending icons in place of
 * recursion. `IconDescendantWalk` does the stepping, `iconWalkDescendants` drives it with a
 * visitor, and the lists that put parents first are gathered by a visitor that only appends. The
 * lists that put children first use a stack of their own and are reversed at the end. A returned
 * list is a snapshot, so later changes to the links do not alter it.
 */
#include "storage/icons/icon_walk.h"

#include <algorithm>

#include "storage/slots/file_slot.h"

namespace loom {
namespace {

// The visitor holds a reference to `icons`, so it must not outlive that vector.
IconVisitor appendTo(std::vector<IconId>& icons) {
    return [&icons](IconId icon) {
        icons.push_back(icon);
        return IconWalkStep::Descend;
    };
}

}  // namespace

// Call only while `done()` is false. The next sibling is queued before the icon is handed out, so
// the caller may then unlink the icon without losing the rest of its list.
IconId IconDescendantWalk::take() {
    const IconId icon = pending_.back();
    pending_.pop_back();
    if (const IconId next = iconNextSibling(icon); iconIsValid(next)) pending_.push_back(next);
    return icon;
}

/// The main list is taken first, then the entry and the exit list.
void IconDescendantWalk::enter(IconId icon) {
    // Pushed in reverse because `take` works from the back. With heads 10 (main), 20 (entry) and
    // 30 (exit), 10 comes out first and its siblings go on top, so 20 waits until the main list is
    // finished.
    for (ChildList list : {ChildList::Exit, ChildList::Entry, ChildList::Main}) {
        if (const IconId head = iconFirstChild(icon, list); iconIsValid(head)) pending_.push_back(head);
    }
}

IconId iconWalkDescendants(IconId icon, const IconVisitor& visit) {
    IconDescendantWalk walk(icon);
    while (!walk.done()) {
        const IconId current = walk.take();
        const IconWalkStep step = visit(current);
        if (step == IconWalkStep::Stop) return current;
        // The children are looked up only after the visit, so the walk sees any change the visitor
        // made to them.
        if (step == IconWalkStep::Descend) walk.enter(current);
    }
    return {};
}

IconId iconWalkSubtree(IconId icon, const IconVisitor& visit) {
    if (!icon) return {};
    // The icon is visited directly, not taken from a walk, so its siblings stay out.
    const IconWalkStep step = visit(icon);
    if (step == IconWalkStep::Stop) return icon;
    return step == IconWalkStep::Descend ? iconWalkDescendants(icon, visit) : IconId();
}

std::vector<IconId> iconDescendants(IconId icon) {
    std::vector<IconId> icons;
    iconWalkDescendants(icon, appendTo(icons));
    return icons;
}

std::vector<IconId> iconSubtree(IconId icon) {
    std::vector<IconId> icons;
    iconWalkSubtree(icon, appendTo(icons));
    return icons;
}

std::vector<IconId> iconSubtreeBottomUp(IconId icon) {
    if (!icon) return {};
    // Parents first with the children from last to first, which is the wanted order backwards.
    std::vector<IconId> icons;
    std::vector<IconId> pending{icon};
    while (!pending.empty()) {
        // For icon 1 with children 2 and 3, this gathers 1, 3, 2, which reversed is 2, 3, 1.
        icons.push_back(pending.back());
        pending.pop_back();
        for (ChildList list : kChildLists) {
            for (IconId child : iconChildren(icons.back(), list)) pending.push_back(child);
        }
    }
    std::ranges::reverse(icons);
    return icons;
}

std::vector<IconId> iconDescendantsBottomUp(IconId icon) {
    std::vector<IconId> icons = iconSubtreeBottomUp(icon);
    // The icon itself is last in the subtree list; for a null icon the list is empty and there is
    // nothing to remove.
    if (!icons.empty()) icons.pop_back();
    return icons;
}

std::vector<IconId> iconsOnFlowline(IconId container) {
    std::vector<IconId> icons;
    for (ChildList list : kChildLists) {
        // Pages hang from the Framework and do not stand on its flowlines.
        if (list == ChildList::Main && iconType(container) == IconType::Framework) continue;
        for (IconId child : iconChildren(container, list)) {
            icons.push_back(child);
            if (!iconHasChildLists(child)) continue;
            for (IconId attached : iconChildren(child)) icons.push_back(attached);
        }
    }
    return icons;
}

std::vector<IconId> iconsOfFile(FileIndex file) {
    std::vector<IconId> icons;
    const int capacity = fileIconCapacity(file);
    for (int number = 1; number < capacity; ++number) {
        if (const IconId icon(file, number); iconIsValid(icon)) icons.push_back(icon);
    }
    return icons;
}

}  // namespace loom
