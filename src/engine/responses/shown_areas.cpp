// The areas of responses as the author sees them in a paused piece.

#include "engine/controls/entry_fields.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/responses/response_type.h"
#include "graphics/ui_fonts.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

constexpr Pen kFramePen{Color::hex(0x7F7F7F), 1, PenStyle::Dot};
constexpr Point kTitleBaseline{5, 11};
// An area can be made no smaller than this in either direction, so that there is always a frame
// left to take hold of.
constexpr int kSmallestSide = 8;
// Counted on both sides of the edge, which makes the band that takes a click twice as wide as
// this.
constexpr int kFrameReach = 2;

// What is shown now, and what has to be erased to get back to the screen of the paused piece.
struct AreaDisplay {
    ShownAreas shown;
    /// The objects that exist only because areas are shown.
    std::vector<IconObjectRef> extras;
} display;

// The dotted frame and title that stand for a response's area and let the author move and resize
// it. It works on its own bounds and writes them to the response when a change ends.
class AreaObject : public DisplayObject {
public:
    AreaObject() = default;
    // Needs a response whose area can be worked out, since the result is dereferenced directly.
    explicit AreaObject(IconId response) : response_(response) { setBounds(*respAreaGet(response)); }

    void reshape(const BoundsChange& change) override {
        // Dragging an edge past the opposite one turns the rectangle inside out, so it is put in
        // order before its top left corner is used.
        const Rect area = change.rect.normalized();
        // The union widens only what is too small and leaves the top left corner in place: 3 by 20
        // becomes 8 by 20, while 30 by 20 stays as it is.
        bounds_ = area.united(Rect::at(area.topLeft(), {kSmallestSide, kSmallestSide}));
    }

    // The response is written once the change is over, not at each step of a drag.
    void changeEnded() override { respAreaStore(response_, bounds_); }
    // A long title reaches beyond the frame, and without its box that part would be clipped away
    // in `draw`.
    Rect visualBounds() const override { return bounds_.united(titleBox()); }

    void draw(PaintPass& pass) override {
        if (!pass.clipTo(visualBounds())) return;
        const DcSaver saved(pass.dc);
        setPen(pass.dc, kFramePen);
        setBrush(pass.dc, Brush::none());
        setBackgroundMode(pass.dc, BackgroundMode::Transparent);
        drawRectangle(pass.dc, bounds_);
        if (iconAttachKind(response_) == AttachKind::TargetArea) {
            drawLine(pass.dc, bounds_.topLeft(), bounds_.bottomRight());
            // The right and bottom edges lie just outside the area, hence the shift by one. For 10
            // by 10 at the origin the line runs from (9, 0) towards (-1, 10), and its last point
            // inside is (0, 9), the bottom left corner.
            drawLine(pass.dc, {bounds_.right - 1, bounds_.top}, {bounds_.left - 1, bounds_.bottom});
        }
        setTextColor(pass.dc, kBlack);
        uiFontTextOut(pass.dc, UiFont::Label, bounds_.topLeft() + kTitleBaseline, iconGetTitle(response_));
    }

    DisplayObject* hitTest(Point point) override {
        // Only a band along the edge counts, so what lies inside the area can still be clicked.
        // With a left edge at 100, a point at 101 is on the frame and one at 102 is not.
        const bool onFrame =
            bounds_.inflated(kFrameReach).contains(point) && !bounds_.inflated(-kFrameReach).contains(point);
        return onFrame || titleBox().contains(point) ? this : nullptr;
    }

    Error restoreState(ByteReader& in, IconId owner) override {
        // The object belongs to the response it shows, so the owner is all that is needed to find
        // it again.
        response_ = owner;
        return DisplayObject::restoreState(in, owner);
    }

private:
    Rect titleBox() const {
        const int width = uiFontTextWidth(UiFont::Label, iconGetTitle(response_));
        return Rect::at(bounds_.topLeft(),
                        {kTitleBaseline.x + width, kTitleBaseline.y + uiFontGet(UiFont::Label).height});
    }

    IconId response_;
};

/// Runs `show`, and notes the object if that brings it to the screen.
void showExtra(IconId icon, ObjectNumber number, const std::function<void()>& show) {
    // Looked up before `show` runs, because afterwards an object of the piece itself could not be
    // told from an extra, and `hideAreas` would erase it.
    const bool existed = exObjectExists(icon, number);
    show();
    if (!existed && exObjectExists(icon, number)) display.extras.push_back({icon, raw(number)});
}

void showAreaOf(IconId response) {
    // A time limit is shown by its clock. The other types use the button's number, which the
    // frames made by `exAreaObjectCreate` have too.
    const bool hasClock = iconAttachKind(response) == AttachKind::TimeLimit;
    showExtra(response, hasClock ? ObjectNumber::Clock : ObjectNumber::Button,
              [=] { respDispatch(response, &ResponseType::showArea); });
}

void showEntryField(IconId interaction) {
    if (respHasKind(interaction, AttachKind::TextEntry) &&
        !exObjectExists(interaction, ObjectNumber::EntryField)) {
        showExtra(interaction, ObjectNumber::EntryField, [=] { exEntryFieldShow(interaction); });
    }
    // Also done to a field that the piece was already showing. Such a field is no extra, which is
    // why `hideAreas` takes the frame off by object kind.
    exEntryFieldSetState(interaction, false);
    exEntryFieldSetFrame(interaction, true);
}

void showActiveAreas(const std::vector<IconId>& responses) {
    for (const IconId response : responses) {
        if (respIsActive(response)) showAreaOf(response);
    }
}

void hideAreas() {
    // The list is emptied before the first object goes, so no entry is left to be erased twice.
    for (const IconObjectRef extra : std::exchange(display.extras, {})) {
        exObjectErase(extra.icon, ObjectNumber(extra.object));
    }
    // A frame that took the place of an existing button was never noted as an extra, so the frames
    // are found by their kind.
    exForEachObject([](DisplayObject& object, EngineTrailer& trailer) {
        if (trailer.kind == ObjectKind::ButtonArea) object.erase();
        if (trailer.kind == ObjectKind::EntryField) exEntryFieldSetFrame(trailer.icon, false);
    });
}

}  // namespace

void exShowResponseAreas(ShownAreas::Mode mode, IconId icon) {
    using enum ShownAreas::Mode;
    // Without an icon the current one is meant. `Hidden` drops the icon altogether, so that hiding
    // twice compares as equal below and does nothing.
    if (mode == Hidden || !icon) icon = mode == Hidden ? IconId() : exCurrentIcon();
    if (mode == display.shown.mode && icon == display.shown.interaction) return;
    hideAreas();
    display.shown = {mode, icon};
    if (mode == Hidden) return;

    const bool isInteraction = iconType(icon) == IconType::Interaction;
    if (isInteraction) showEntryField(icon);
    if (mode == EntryFieldOnly) return;
    if (isInteraction) {
        showActiveAreas(iconChildren(icon).toVector());
    } else if (iconIsResponse(icon)) {
        // A single response is shown even while it is inactive; those in lists are shown only when
        // active.
        showAreaOf(icon);
    }
    // Perpetual responses are in force beyond their own interaction, so the active ones are added
    // whatever icon is shown.
    showActiveAreas(exPerpetualResponses());
}

ShownAreas exShownAreas() { return display.shown; }

// Only forgets. It erases nothing, and `hideAreas` no longer knows the extras afterwards.
void exForgetShownAreas() { display = {}; }

void exAreaObjectCreate(IconId response) {
    // The frame takes over the button's object number, so whatever holds that number has to go
    // first.
    exObjectErase(response, ObjectNumber::Button);
    // Only an empty rectangle without the response flag is fitted. This must come before the frame
    // is made, as its constructor reads the area.
    if (iconGetResponseRect(response).empty() && !iconGetResponseFlag(response))
        exButtonFitArea(response, false);
    exObjectCreate(std::make_shared<AreaObject>(response), ObjectKind::ButtonArea, response,
                   ObjectNumber::Button, ScreenLayer::Middle, exIconLayer(iconParent(response)));
}

DisplayObjectPtr makeBlankAreaObject() { return std::make_shared<AreaObject>(); }

}  // namespace loom
