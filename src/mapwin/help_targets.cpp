/*
 * Finds the help topic for a point in a map window or the icon palette, by adding the kind, type
 * or button that was hit to a base number in HelpId.
 */
#include "mapwin/help_targets.h"

#include "mapwin/map/hit_test.h"
#include "mapwin/palette/icon_palette.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/help/context_help.h"

namespace loom {
namespace {

constexpr HelpId kMapBackground = HelpId::Window + 1;
constexpr HelpId kPaletteBackground = HelpId::Window + 2;

std::optional<HelpId> mapTarget(Window window, Point point) {
    const MapHit hit = mapHitTest(window, point);
    switch (hit.kind) {
    case MapHitKind::Nothing: return kMapBackground;
    case MapHitKind::Picture: return HelpId::IconPicture + int(iconType(hit.icon));
    case MapHitKind::Title: return HelpId::IconTitle + int(iconType(hit.icon));
    case MapHitKind::BranchSymbol: return HelpId::BranchArrow + int(iconAttachKind(hit.icon));
    // The remaining kinds use their own enum value as the offset, so reordering MapHitKind would
    // change which topics they open.
    default: return HelpId::MapHit + int(hit.kind);
    }
}

std::optional<HelpId> paletteTarget(Window window, Point point) {
    if (const std::optional<int> button = iconPaletteButtonAt(window, point))
        return HelpId::PaletteButton + *button;
    // Buttons were tried first; what is neither button nor colour counts as background.
    return iconPaletteColorAt(window, point) ? HelpId::PaletteColors : kPaletteBackground;
}

}  // namespace

void mapHelpTargetsInit() {
    helpSetControlResolver(WindowType::Map, mapTarget);
    helpSetControlResolver(WindowType::IconPalette, paletteTarget);
}

}  // namespace loom
