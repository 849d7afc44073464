#pragma once

// Loops over icons:
//
//     for (IconId response : iconChildren(interaction)) ...
//     for (IconId icon : iconSubtree(map)) ...
//
// The body may unlink or delete the icon that it was given. No walk recurses, however deep the tree is, and
// none visits what a link leads to where no icon can be read.

#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

#include "storage/icons/icon_tree.h"

namespace loom {

/// The icons that are reached from a first one by repeating a step. The step is taken before the body runs.
/// The chain ends before a link that leads to no icon, as one into a block that cannot be read does.
template <IconId (*Step)(IconId)>
class IconChain {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = IconId;
        using difference_type = std::ptrdiff_t;
        using pointer = const IconId*;
        using reference = IconId;

        Iterator() = default;
        explicit Iterator(IconId icon) : icon_(iconIsValid(icon) ? icon : IconId()), next_(Step(icon_)) {}

        IconId operator*() const { return icon_; }
        Iterator& operator++() { return *this = Iterator(next_); }
        Iterator operator++(int) {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return icon_ == other.icon_; }

    private:
        IconId icon_;
        IconId next_;
    };

    explicit IconChain(IconId first) : first_(first) {}

    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return {}; }
    std::vector<IconId> toVector() const { return {begin(), end()}; }

private:
    IconId first_;
};

/// The icons of one of the parent's lists, first to last; of `libraryRoot(file)`, those of a library.
inline IconChain<iconNextSibling> iconChildren(IconId parent, ChildList list = ChildList::Main) {
    return IconChain<iconNextSibling>(iconFirstChild(parent, list));
}
/// The siblings that follow the icon.
inline IconChain<iconNextSibling> iconFollowingSiblings(IconId icon) {
    return IconChain<iconNextSibling>(iconNextSibling(icon));
}
/// From the parent up to the top.
inline IconChain<iconParent> iconAncestors(IconId icon) { return IconChain<iconParent>(iconParent(icon)); }

// These list the icons as they are now; the children of an icon are those of its lists 2, 3 and 4.

/// Everything below the icon, each icon before its children.
std::vector<IconId> iconDescendants(IconId icon);
/// The icon itself, then its descendants.
std::vector<IconId> iconSubtree(IconId icon);
/// Everything below the icon, each icon after its children.
std::vector<IconId> iconDescendantsBottomUp(IconId icon);
/// The same, and the icon itself last.
std::vector<IconId> iconSubtreeBottomUp(IconId icon);
/// What a map window shows: the icons on the flowline (of a Framework on its entry and exit
/// flowlines), each followed by its attached icons.
std::vector<IconId> iconsOnFlowline(IconId container);
/// Every icon in use, linked or not and the reserved ones too, in number order.
std::vector<IconId> iconsOfFile(FileIndex file);

/// Everything below an icon, each icon before its children, one icon at a time, so that the walk can be
/// left and taken up again while the links stay as they are.
class IconDescendantWalk {
public:
    explicit IconDescendantWalk(IconId icon) { enter(icon); }

    bool done() const { return pending_.empty(); }
    /// The next icon. Its children follow it only once it has been entered.
    IconId take();
    void enter(IconId icon);

private:
    std::vector<IconId> pending_;  ///< The next icon last.
};

/// What the walks below do after the visitor has seen an icon.
enum class IconWalkStep : uint8_t { Stop, Descend, SkipChildren };
using IconVisitor = std::function<IconWalkStep(IconId)>;

/// Visit each icon before its children, and return the icon at which the visitor stopped, or null.
IconId iconWalkDescendants(IconId icon, const IconVisitor& visit);
IconId iconWalkSubtree(IconId icon, const IconVisitor& visit);

}  // namespace loom
