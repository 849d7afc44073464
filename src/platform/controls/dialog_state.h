#pragma once

// Inside this folder only: what the window of a dialog carries.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/controls/dialog.h"

namespace loom {

inline constexpr std::string_view kDialogClass = "dialog";

struct DialogState {
    struct Follower {
        Window control;
        Rect growth;
    };

    ChainedProc proc;
    bool modal = false;
    std::optional<int> result;
    Size naturalClient;
    Size naturalSize;
    std::vector<DialogPageControls> pages;
    Window lastFocus;

    /// The controls that move with the dialog's size, and the growth they have been moved for.
    std::vector<Follower> followers;
    Point grown;
};

void registerDialogClass();

}  // namespace loom
