/*
 * Hands out the icons to search, from a walk down the tree or from a fixed list into which the
 * walk can be turned.
 */
#include "text/search/search_icons.h"

#include <algorithm>

namespace loom {

SearchIcons SearchIcons::below(IconId top) {
    SearchIcons icons;
    icons.walk_.emplace(top);
    return icons;
}

IconId SearchIcons::take() {
    if (!walk_) return listed_[next_++];
    ++walked_;
    const IconId icon = walk_->take();
    walk_->enter(icon);
    return icon;
}

void SearchIcons::list() {
    if (!walk_) return;
    // Saved because the takes below raise the count and the assignment replaces it.
    const size_t walked = walked_;
    std::vector<IconId> rest;
    while (!empty()) rest.push_back(take());
    *this = SearchIcons(std::move(rest));
    walked_ = walked;
}

void SearchIcons::reverse() {
    list();
    std::ranges::reverse(listed_);
}

}  // namespace loom
