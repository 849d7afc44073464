#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/properties/icon_dialog.h"

namespace loom {

/// The entries that the layout gives a list item, of which only some are offered at a time.
class ListChoices {
public:
    struct Choice {
        int position = 0;  ///< In the layout, from 1.
        std::string text;
        ListData data = 0;
    };

    ListChoices(IconDialog& owner, int control) : owner_(owner), control_(control) {}

    /// A setting that is no longer offered becomes `fallback`.
    void offer(const std::function<bool(const Choice&)>& allowed, ListData fallback = 0);

private:
    IconDialog& owner_;
    int control_;
    std::vector<Choice> all_;
};

}  // namespace loom
