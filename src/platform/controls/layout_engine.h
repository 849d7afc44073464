#pragma once

// Turns the tree of a layout file into rectangles.

#include <string>
#include <vector>

#include "platform/controls/control_spec.h"
#include "platform/controls/layout_source.h"

namespace loom {

/// `PlacedControl::growth` is measured for a dialog that grew by this many pixels each way.
inline constexpr int kGrowthUnit = 1024;

struct PlacedControl {
    ControlSpec spec;
    int page = 0;         ///< The tab page that holds it; 0 for the dialog itself.
    bool parked = false;  ///< Starts at the mirrored place, disabled.
    Rect growth;          ///< How far each edge moves when the dialog grows by `kGrowthUnit`.
};

struct DialogPage {
    int id = 0;
    std::string caption;
    bool shown = true;  ///< A hidden page has no tab of its own.
};

struct FrozenLayout {
    Size size;
    std::vector<PlacedControl> controls;  ///< In tab order.
    std::vector<DialogPage> pages;
};

/// Lays a "dialog" node out at its natural size, in the interface font and the current widget style.
FrozenLayout freezeLayout(const LayoutNode& dialog);

/// The point-mirrored rectangle, which lies outside the dialog. Mirroring again brings it back.
constexpr Rect mirroredRect(const Rect& r) { return {-r.right, -r.bottom, -r.left, -r.top}; }
constexpr bool isParkedRect(const Rect& r) { return r.right <= 0 && r.bottom <= 0; }

}  // namespace loom
