// A line or an area: the radio buttons say whether dragging sets its base, its end or the place within it.

#include "dialogs/positioning/position_editor.h"
#include "engine/motion/move_record.h"
#include "engine/objects/object_erasing.h"
#include "graphics/display/shape_objects.h"

namespace loom {
namespace {

constexpr Color kGuideColor = Color::rgb(100, 100, 100);
// Drawn without a fill, so that the object stays visible although the guide lies in front of it.
constexpr GraphicStyle kGuideStyle{.fillOn = false, .penColor = kGuideColor, .penBackground = kGuideColor};

// Edits the MotionLine rectangle, which serves both the line and the area. The chosen radio button
// decides what a drop changes, how the drag is limited and which prompt shows. The rectangle is
// read from the icon again at each use, so there is no second copy to keep in step.
class SpanEditor : public PositionEditor {
public:
    using PositionEditor::PositionEditor;
    ~SpanEditor() override { exObjectErase(icon(), ObjectNumber::SpanGuide); }

private:
    /// Its first corner is the base and its second the end, in any direction.
    std::optional<Rect> span() const { return iconPropGetRect(icon(), PropertyTag::MotionLine); }

    void setUp() override {
        showSpan();
        moveToChosenPoint();
    }

    void onCommand(const DlgCommand& command) override {
        using enum LayoutItem;
        for (const LayoutItem radio : {BaseRadio, InitialRadio, EndRadio}) {
            if (!command.clicked(fields().control(radio))) continue;
            // Choosing a button ends the hint to set the other end, and the object jumps to the
            // point that the button stands for.
            justDefined_ = false;
            moveToChosenPoint();
        }
    }

    void onPress(Point at, bool) override {
        // The object is chosen before the drag begins, so that drag() works on the one under the
        // pointer.
        if (takeObjectAt(at)) drag(at, constraint(), [this](Point center) { dropped(center); });
    }

    LayoutPrompt prompt() const override {
        // The first drop puts both corners on one point; until a radio button is clicked, the
        // prompt then asks for the missing corner.
        const bool lacksOtherEnd = justDefined_ && span() && span()->topLeft() == span()->bottomRight();
        switch (fields().point()) {
        case LayoutPoint::Base: return lacksOtherEnd ? LayoutPrompt::SelectEnd : LayoutPrompt::DragToBase;
        case LayoutPoint::End: return lacksOtherEnd ? LayoutPrompt::SelectBase : LayoutPrompt::DragToEnd;
        default: return destinationPrompt();
        }
    }

    void moveToChosenPoint() {
        if (!span()) return;
        // The place within the span comes from the field values, while the two corners come
        // straight from the rectangle.
        if (fields().point() == LayoutPoint::Initial) return layoutMoveToInitial(icon(), object(), fields());
        object().moveTo(fields().point() == LayoutPoint::Base ? span()->topLeft() : span()->bottomRight());
    }

    DragConstraint constraint() const {
        const std::optional<Rect> ends = span();
        // Base and end may be dragged anywhere, and so may the object while there is no span to
        // hold it.
        if (!ends || fields().point() != LayoutPoint::Initial) return {};
        // The corners may be stored in any order, but the limits of the drag need an ordinary
        // rectangle.
        if (kind() == Placement::InArea)
            return {.kind = DragConstraint::Kind::InArea, .area = ends->normalized()};
        return {.kind = DragConstraint::Kind::OnPath,
                .path = exStraightPath(ends->topLeft(), ends->bottomRight())};
    }

    void dropped(Point center) {
        const LayoutPoint point = fields().point();
        // Without a span both corners take the drop: at (50, 60) base and end are both (50, 60).
        // If End is then chosen and the drop is at (120, 60), the base stays and the end becomes
        // (120, 60). With Initial chosen, an existing span keeps both corners.
        const Point base = span() && point != LayoutPoint::Base ? span()->topLeft() : center;
        const Point end = span() && point != LayoutPoint::End ? span()->bottomRight() : center;
        if (failed(iconPropSetRect(icon(), PropertyTag::MotionLine, {base.x, base.y, end.x, end.y}))) return;
        justDefined_ = true;
        showSpan();
        // Moving a corner leaves the typed values as they are; they change only when the place
        // within the span was dragged.
        if (point == LayoutPoint::Initial) showDestination();
    }

    void showSpan() {
        const std::optional<Rect> ends = span();
        if (!ends) return;
        // The line keeps its direction, while the area is normalized for drawing.
        const PigShape shape = kind() == Placement::OnLine
                                   ? PigShape(LineShape{ends->topLeft(), ends->bottomRight()})
                                   : PigShape(RectShape{ends->normalized()});
        showGuide(makeShapeObject(shape, kGuideStyle), ObjectNumber::SpanGuide);
    }

    // Set by each stored drop and cleared by a click on a radio button.
    bool justDefined_ = false;
};

}  // namespace

std::unique_ptr<PositionEditor> makeSpanEditor(EditedLayout layout) {
    return std::make_unique<SpanEditor>(layout);
}

}  // namespace loom
