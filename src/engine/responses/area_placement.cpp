// Choosing a place for a new response or button.

#include "buttons/button_drawing.h"
#include "buttons/button_links.h"
#include "engine/objects/runtime_object.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

constexpr Rect kFirstArea = Rect::at({96, 32}, {80, 24});
constexpr int kGap = 8;

// How close two areas may come: either only an identical rectangle counts as a clash, or also one
// where the centre of either lies inside the other.
enum class Clash : bool { WhenEqual, WhenCentreCovered };

/// The areas and buttons that a new one must keep clear of.
class Neighbours {
public:
    // Collects the rectangles of the sibling responses and of the buttons that exist at run time,
    // whichever icon those belong to. The icon's own are left out, or it would clash with itself.
    Neighbours(IconId icon, Clash clash) : clash_(clash) {
        if (iconIsResponse(icon)) {
            for (const IconId sibling : iconChildren(iconParent(icon))) {
                if (sibling != icon) areas_.push_back(iconGetResponseRect(sibling));
            }
        }
        exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
            const bool counts = trailer.kind == ObjectKind::Button || trailer.kind == ObjectKind::ButtonArea;
            if (counts && trailer.icon != icon) areas_.push_back(object.bounds());
        });
    }

    bool clashWith(const Rect& area) const {
        return std::ranges::any_of(areas_, [&](const Rect& other) {
            // An area of 80 by 24 at (96, 32) has its centre at (136, 44), so one of the same size
            // at (130, 40) covers it and clashes, while a mere overlap at the edges does not.
            return other == area || (clash_ == Clash::WhenCentreCovered && !other.empty() &&
                                     (other.contains(area.center()) || area.contains(other.center())));
        });
    }

private:
    Clash clash_;
    std::vector<Rect> areas_;
};

bool fitsWindow(const Rect& area) {
    return area.right <= simContentSize().width && area.bottom <= simContentSize().height;
}

// Goes down a column and then starts the next one to the right; gives nothing once the right edge
// is passed. An 80 by 24 area from (96, 32) moves down by 32 each time; in content 300 high, top
// 288 would end at 312, so it goes to (184, 32). A start without a clash is returned untested
// against the window.
std::optional<Rect> freePlaceInColumns(Rect area, const Neighbours& neighbours) {
    while (neighbours.clashWith(area)) {
        area = area.moved({0, area.height() + kGap});
        if (area.bottom > simContentSize().height) area = area.movedTo({area.right + kGap, kFirstArea.top});
        if (area.right > simContentSize().width) return std::nullopt;
    }
    return area;
}

Rect freePlaceDiagonally(Rect area, const Neighbours& neighbours) {
    bool wrapped = false;
    while (neighbours.clashWith(area)) {
        area = area.moved({kGap, kGap});
        if (fitsWindow(area)) continue;
        area = area.movedTo({kGap, kGap});
        // The first wrap to (8, 8) lets the search go on from there; the second ends it, so the
        // result can still clash but there is one for each call.
        if (std::exchange(wrapped, true)) break;
    }
    return area;
}

Rect startingArea(IconId response, bool useButtonSize) {
    const AttachKind type = iconAttachKind(response);
    Rect area;
    for (IconId earlier = iconPrevSibling(response); earlier && area.empty();
         earlier = iconPrevSibling(earlier)) {
        // An earlier response of the same kind without an area leaves this empty, and the loop
        // looks further back.
        if (iconAttachKind(earlier) == type) area = iconGetResponseRect(earlier);
    }
    if (useButtonSize) {
        // Without an earlier area the start has a position but no size.
        const Rect start = area.empty() ? Rect::at(kFirstArea.topLeft(), {}) : area;
        return buttonFitArea(buttonIdOfIcon(response), respCaption(response), start);
    }
    if (!area.empty()) return area;
    const int side = kFirstArea.width();
    return type == AttachKind::TargetArea ? Rect::at(kFirstArea.topLeft(), {side, side}) : kFirstArea;
}

}  // namespace

void exButtonFitArea(IconId response, bool useButtonSize) {
    const Rect own = iconGetResponseRect(response);
    const Rect start = own.empty() ? startingArea(response, useButtonSize) : own;
    // An area that was already set moves only off an identical one, while a new one also keeps
    // clear of centres.
    const Neighbours neighbours(response, own.empty() ? Clash::WhenCentreCovered : Clash::WhenEqual);
    const std::optional<Rect> inColumns = freePlaceInColumns(start, neighbours);
    iconSetResponseRect(response, inColumns ? *inColumns : freePlaceDiagonally(start, neighbours));
}

// Only answers with a place and stores nothing; the wanted one comes back unchanged unless a
// neighbour has exactly the same rectangle.
Rect exFreeButtonPlace(IconId icon, const Rect& wanted) {
    return freePlaceDiagonally(wanted, Neighbours(icon, Clash::WhenEqual));
}

}  // namespace loom
