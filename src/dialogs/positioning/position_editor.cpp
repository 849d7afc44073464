/*
 * Holds what the editors share, and the simplest of them, for placements without a path or a span.
 * A press first chooses the object under it, and drag() then hands the move to the dialog, which
 * calls back with the centre at the drop. Guides are put on the screen through showGuide.
 */
#include "dialogs/positioning/position_editor.h"

#include "engine/objects/object_erasing.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

/// The object is dragged freely: to the point in the fields or, without positioning, to where it belongs.
class PointEditor : public PositionEditor {
    using PositionEditor::PositionEditor;

    void onPress(Point at, bool) override {
        if (!takeObjectAt(at)) return;
        // The dialog calls this only if the object still has a centre at the drop. Without a point
        // to fill in, the object is just told that its change has ended.
        drag(at, {}, [this](Point) {
            if (kind() == Placement::AtPoint) return showDestination();
            object().find()->changeEnded();
        });
    }

    LayoutPrompt prompt() const override {
        if (kind() == Placement::Unchanged) return LayoutPrompt::SelectPositioning;
        // A Motion icon may not have an object yet, and then the author is asked to click one.
        return iconIsValid(object().ref().icon) ? destinationPrompt() : LayoutPrompt::ClickObject;
    }
};

}  // namespace

bool PositionEditor::isMotion() const { return iconType(icon()) == IconType::Motion; }

bool PositionEditor::takeObjectAt(Point at) {
    const std::optional<IconObjectRef> pressed = object().candidateAt(at);
    if (pressed) object().choose(*pressed);
    return pressed.has_value();
}

void PositionEditor::drag(Point grab, DragConstraint constraint, std::function<void(Point)> dropped) {
    layout_.dialog.dragStageObject(object().ref(), grab, std::move(dropped), std::move(constraint));
}

LayoutPrompt PositionEditor::destinationPrompt() const {
    return isMotion() ? LayoutPrompt::DragToDestination : LayoutPrompt::DragToInitial;
}

void PositionEditor::showGuide(DisplayObjectPtr guide, ObjectNumber number) {
    if (!simGetWindow()) return;
    // The former guide with this number is erased first, so repeated calls do not pile guides up.
    exObjectErase(icon(), number);
    exObjectCreate(std::move(guide), ObjectKind::Graphic, icon(), number, ScreenLayer::Background,
                   kTopmostLayer);
}

std::unique_ptr<PositionEditor> makePointEditor(EditedLayout layout) {
    return std::make_unique<PointEditor>(layout);
}

}  // namespace loom
