#pragma once

// The icons that a search goes through, in forward order.

#include <optional>
#include <vector>

#include "storage/icons/icon_walk.h"

namespace loom {

/// A list of icons, or everything below one icon. The search walks the latter as it reaches each icon, so
/// that an icon is read once while it is at hand, and lists what it has not reached whenever it stops short
/// of the end, since the icons may be changed before it goes on.
class SearchIcons {
public:
    SearchIcons() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a list is what most searches are given.
    SearchIcons(std::vector<IconId> icons) : listed_(std::move(icons)) {}
    static SearchIcons below(IconId top);

    /// Whether no icon is left.
    bool empty() const { return walk_ ? walk_->done() : next_ == listed_.size(); }
    IconId take();
    /// Those not taken yet become a list, and the walk is over.
    void list();
    /// Before any icon is taken: the icons become a list in backward order.
    void reverse();

    /// Taken so far, and in all; the count is whole once the icons are a list.
    size_t taken() const { return walked_ + next_; }
    size_t count() const { return walked_ + listed_.size(); }

private:
    std::vector<IconId> listed_;
    size_t next_ = 0;  ///< In the list.
    std::optional<IconDescendantWalk> walk_;
    size_t walked_ = 0;  ///< Taken from the walk.
};

}  // namespace loom
