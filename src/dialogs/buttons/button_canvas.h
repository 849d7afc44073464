#pragma once

#include "buttons/button_drawing.h"

namespace loom {

/// The Button Editor's picture of one state, in which its image and its label are selected and moved.
class ButtonCanvas {
public:
    enum class Selection { None, Image, Label };

    ButtonCanvas(ButtonDefinition& button, std::string label) : button_(button), label_(std::move(label)) {}

    void setRect(const Rect& rect) { rect_ = rect; }
    ButtonState state() const { return state_; }
    void setState(ButtonState state) { state_ = state; }
    /// Only a part that the state owns is ever selected.
    Selection selection() const;
    void select(Selection selection) { selection_ = selection; }

    /// Gives a label that has no place yet the one where it is shown.
    void placeLabel();
    /// Keeps the labels where they are on images that have been centred in bands of a new size.
    void followImageSize(Size before);

    /// The guides run through the image and the label of the Up state.
    void paint(Dc dc, bool guides) const;

    /// Selects what lies there, and answers whether a drag has begun.
    bool press(Point point);
    bool isDragging() const { return drag_.has_value(); }
    void dragTo(Point point);
    void release(Point point);
    void nudge(Point by);

private:
    struct Drag {
        Point start;
        Point travel;
        /// Of a label box that is sized: the corner that moves, and the one that stays.
        std::optional<std::pair<Point, Point>> corners;
    };

    ButtonLook lookOf(ButtonState state) const;
    ButtonLayout layoutOf(ButtonState state) const;
    std::optional<Rect> selectedRect() const;
    Rect draggedRect() const;
    void moveSelection(const Rect& to);
    void storeLabelBox(ButtonState state, const Rect& box);

    ButtonDefinition& button_;
    std::string label_;
    Rect rect_;
    ButtonState state_ = ButtonState::Up;
    Selection selection_ = Selection::None;
    std::optional<Drag> drag_;
};

}  // namespace loom
