/*
 * Paints one state of a button in the middle of a canvas and lets its image and label be selected,
 * dragged and nudged. A press picks the part and may begin a drag, further moves only update the
 * distance travelled, and the release writes the result to the button's record. Rectangles on
 * screen are computed from the record whenever they are needed, so painting and hit testing follow
 * each change at once.
 */
#include "dialogs/buttons/button_canvas.h"

#include "buttons/button_editing.h"
#include "core/rectangles.h"
#include "graphics/colors/course_colors.h"
#include "graphics/shapes/handle_box.h"
#include "platform/drawing/shapes.h"

namespace loom {
namespace {

/// From the table the flowline colours its icons by.
constexpr IconColor kImageGuideColor = IconColor::Green;
constexpr IconColor kLabelGuideColor = IconColor::Red;
constexpr Color kPaper = kWhite;

/// Clockwise, so that the opposite one is two further on.
std::array<Point, 4> cornersOf(const Rect& rect) {
    return {rect.topLeft(), Point{rect.right, rect.top}, rect.bottomRight(), Point{rect.left, rect.bottom}};
}

// Draws one-pixel lines along the edges of `through`, extended across the whole of `all`. A part
// that is not there gets none.
void drawGuides(Dc dc, const Rect& all, const std::optional<Rect>& through, IconColor entry) {
    if (!through) return;
    const Color color = colorTableEntry(entry);
    for (const int x : {through->left, through->right}) fillRect(dc, {x, all.top, x + 1, all.bottom}, color);
    for (const int y : {through->top, through->bottom}) fillRect(dc, {all.left, y, all.right, y + 1}, color);
}

}  // namespace

// Measuring and drawing share this look, so that handles and hit areas fit what is painted.
ButtonLook ButtonCanvas::lookOf(ButtonState state) const {
    return {label_, state, ButtonDraw::Resolve | ButtonDraw::FitImage};
}

ButtonLayout ButtonCanvas::layoutOf(ButtonState state) const {
    return buttonLayout(button_.file, button_.record, lookOf(state), rect_);
}

ButtonCanvas::Selection ButtonCanvas::selection() const {
    // `selection_` is only what was asked for. Ownership is tested at each call, so a change of
    // state can hide a selection without clearing it.
    const ButtonStateEntry& entry = button_.record[state_];
    const bool owned = selection_ == Selection::Label
                           ? entry.owns(ButtonPart::Label)
                           : entry.owns(ButtonPart::Graphic) && buttonHasCustomGraphic(button_.record);
    return owned ? selection_ : Selection::None;
}

std::optional<Rect> ButtonCanvas::selectedRect() const {
    if (selection() == Selection::None) return std::nullopt;
    return selection() == Selection::Label ? layoutOf(state_).labelBox : layoutOf(state_).image;
}

void ButtonCanvas::storeLabelBox(ButtonState state, const Rect& box) {
    // The record keeps label boxes relative to the button, not to the canvas. If the centred
    // button begins at (60, 30), a box at (70, 40) is stored at (10, 10).
    const Point origin = rectCentered(button_.record.size, rect_).topLeft();
    buttonSetLabelBox(button_.record, state, box.moved(-origin));
}

void ButtonCanvas::placeLabel() {
    const ButtonState owner = buttonStatePart(button_.record, state_, ButtonPart::Label);
    // A width of 0 marks a label that has no place yet.
    if (!buttonHasCustomGraphic(button_.record) || button_.record[owner].labelRect.width() != 0) return;
    if (const std::optional<Rect> box = layoutOf(state_).labelBox) storeLabelBox(owner, *box);
}

void ButtonCanvas::followImageSize(Size before) {
    const Size now = button_.record.size;
    // When the width grows from 40 to 60, the labels move right by 10, half the growth.
    const Point by{(now.width - before.width) / 2, (now.height - before.height) / 2};
    for (const ButtonState state : kButtonStates)
        if (const Rect box = button_.record[state].labelRect; box.width() != 0)
            buttonSetLabelBox(button_.record, state, box.moved(by));
}

void ButtonCanvas::paint(Dc dc, bool guides) const {
    fillRect(dc, rect_, kPaper);
    buttonLayoutAndDraw(dc, button_.file, button_.record, lookOf(state_), rect_);
    if (guides) {
        drawGuides(dc, rect_, layoutOf(ButtonState::Up).image, kImageGuideColor);
        drawGuides(dc, rect_, layoutOf(ButtonState::Up).labelBox, kLabelGuideColor);
    }
    if (const std::optional<Rect> selected = selectedRect()) {
        // Gray handles mark a part that can be selected but not moved, as `press` and `nudge` move
        // nothing without a custom graphic.
        const HandleFill fill = buttonHasCustomGraphic(button_.record) ? HandleFill::White : HandleFill::Gray;
        for (const Point corner : cornersOf(*selected)) drawHandleBox(dc, corner, fill);
        if (drag_) drawFocusRect(dc, draggedRect());
    }
    frameRect(dc, rect_, systemColor(SystemColor::ButtonShadow));
}

bool ButtonCanvas::press(Point point) {
    drag_.reset();
    Drag drag{.start = point};
    selection_ = Selection::Label;
    // The corners are tested before the inside, since their handles may reach beyond the box.
    // Pulling corner 1, at the top right, keeps corner (1 + 2) % 4 = 3, at the bottom left.
    if (const std::optional<Rect> box = selectedRect()) {
        const auto corners = cornersOf(*box);
        for (size_t i = 0; i < corners.size(); ++i)
            if (handleBoxAround(corners[i]).contains(point))
                drag.corners = {corners[i], corners[(i + 2) % corners.size()]};
    }
    // Reads `selection_` anew at each call, so the same test serves the label first and then the
    // image. Where they overlap, the label wins.
    const auto isHit = [&] { return selectedRect().value_or(Rect{}).contains(point); };
    if (!drag.corners && !isHit()) {
        selection_ = Selection::Image;
        if (!isHit()) selection_ = Selection::None;
    }
    if (selection_ != Selection::None && buttonHasCustomGraphic(button_.record)) drag_ = drag;
    return isDragging();
}

void ButtonCanvas::dragTo(Point point) {
    // What left the picture could not be fetched back.
    point = {std::clamp(point.x, rect_.left, rect_.right - 1),
             std::clamp(point.y, rect_.top, rect_.bottom - 1)};
    if (drag_) drag_->travel = point - drag_->start;
}

Rect ButtonCanvas::draggedRect() const {
    if (drag_->corners) return Rect::between(drag_->corners->first + drag_->travel, drag_->corners->second);
    return selectedRect().value_or(Rect{}).moved(drag_->travel);
}

void ButtonCanvas::release(Point point) {
    dragTo(point);
    // A click without movement stores nothing. The drag is cleared only afterwards, because
    // `draggedRect` reads it.
    if (drag_ && drag_->travel != Point{}) moveSelection(draggedRect());
    drag_.reset();
}

void ButtonCanvas::nudge(Point by) {
    if (buttonHasCustomGraphic(button_.record)) moveSelection(selectedRect().value_or(Rect{}).moved(by));
}

void ButtonCanvas::moveSelection(const Rect& to) {
    const std::optional<Rect> from = selectedRect();
    if (!from) return;
    if (selection() == Selection::Label) return storeLabelBox(state_, to);
    // An image is stored as an offset, so only the difference is added: with an offset of 4, a
    // move from 50 to 57 gives 11.
    buttonSetImageOffset(button_.record, state_,
                         button_.record[state_].imageOffset + to.topLeft() - from->topLeft());
}

}  // namespace loom
