// What lies under a point of a map window.
#pragma once

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

enum class MapHitKind : uint8_t {
    Nothing,
    Picture,
    Title,
    BranchScrollBar,
    StatusMark,  ///< Before the title of an attached icon.
    BranchSymbol,
    StartFlag,
    StopFlag,
    BranchArrow,
    Divider,
    CalculationBadge,
};

struct MapHit {
    MapHitKind kind = MapHitKind::Nothing;
    IconId icon{};
    Rect rect{};  ///< Of a picture, a title, a scroll bar and the divider's handle.

    explicit operator bool() const { return kind != MapHitKind::Nothing; }
};

MapHit mapHitTest(Window window, Point point);
/// The icon whose picture is there.
IconId mapIconAtPoint(Window window, Point point);

}  // namespace loom
