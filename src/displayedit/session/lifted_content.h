#pragma once

#include <optional>
#include <vector>

#include "graphics/display/display_object.h"

namespace loom {

/// An icon's content while it is off the screen because its objects are edited in its place. For an icon of a
/// library it is also the content of all icons that are linked to it.
class LiftedContent {
public:
    LiftedContent() = default;
    explicit LiftedContent(IconId icon);

    /// Where the corner of the icon's picture was on the screen, or else where the icon wants it.
    std::optional<Point> place() const { return place_; }

    /// Shows what the icons hold now, each in its former layer and order.
    void putBack() const;

private:
    struct Lifted {
        IconId icon;
        int layer = 0;
        int sequence = 0;
        DisplayObjectId follower = DisplayObjectId::None;
    };

    IconId icon_;
    std::optional<Point> place_;
    /// From the front to the back.
    std::vector<Lifted> lifted_;
};

}  // namespace loom
