#pragma once

#include <vector>

#include "platform/windows/window_handle.h"

namespace loom {

/// Disables the top-level windows that exist, for as long as a modal dialog or a chooser is open; at its end
/// the window that was active is so again, with the focus where it was.
class ModalScope {
public:
    ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope();

    /// Call it before the dialog goes, so that the desktop has a window of ours to activate.
    void enableWindows();

private:
    Window active_;
    Window focus_;
    std::vector<Window> disabled_;
};

}  // namespace loom
