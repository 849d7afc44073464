// The places of windows and palettes as a course keeps them.

#include "storage/groups/file_group.h"
#include "storage/icons/icon_properties.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

/// The palettes hang side by side in a row beneath the toolbox, counted from the main window's right edge.
constexpr int kPaletteRow = 79;
/// A main window this high has room for the colours beneath that row.
constexpr int kTallMainWindow = 700;

Point usualPalettePlace(PalettePlace palette) {
    const Rect main = wndMainClientRect();
    const auto fromRight = [&](int x, int y) { return Point{main.right - x, main.top + y}; };
    switch (palette) {
    case PalettePlace::Toolbox: return fromRight(151, 5);
    case PalettePlace::Colors:
        return main.bottom > kTallMainWindow ? fromRight(222, 367) : fromRight(505, kPaletteRow);
    case PalettePlace::Fills: return fromRight(93, kPaletteRow);
    case PalettePlace::Lines: return fromRight(153, kPaletteRow);
    case PalettePlace::Modes: return fromRight(235, kPaletteRow);
    case PalettePlace::Styles: return {200, 200};
    case PalettePlace::Align: return fromRight(322, kPaletteRow);
    }
    return {};
}

}  // namespace

std::optional<Rect> wndptReadIconRect(IconId icon, PropertyTag tag, PlaceOrigin to, RectCorners corners) {
    const std::optional<Rect> stored = iconPropGetRect(icon, tag);
    return stored ? std::optional(wndptRectFromWorkspace(*stored, to, corners)) : std::nullopt;
}

Error wndptWriteIconRect(IconId icon, PropertyTag tag, const Rect& rect, PlaceOrigin from,
                         RectCorners corners) {
    return iconPropSetRect(icon, tag, wndptRectToWorkspace(rect, from, corners));
}

Point wndptPaletteDefaultPos(RecordId settings, PalettePlace palette) {
    // The styles palette's rectangle starts with its corner.
    const Bytes item = fg_get_item(settings, raw(palette));
    ByteReader in(item);
    const Point stored = in.point16();
    return in.ok() && stored != Point() ? stored : usualPalettePlace(palette);
}

}  // namespace loom
