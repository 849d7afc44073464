// A path: a click on the object starts it, and each drag of the object beyond its end adds a point. The
// points themselves are dragged on the `PathObject`.

#include "dialogs/positioning/position_editor.h"
#include "engine/input/mouse_input.h"
#include "engine/objects/object_erasing.h"
#include "graphics/paths/path_geometry.h"
#include "graphics/paths/path_object.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// A path with fewer points stays in the guide alone: pathChanged deletes the stored property
// instead of writing it.
constexpr int kFewestPoints = 2;

// Edits the path held by the guide object and copies it to the icon's MotionPath property in
// pathChanged. There are two kinds of drag: a press on the guide is handled by the engine and
// finished in onRelease, while a press on the object goes through dragObject and finishes in
// dropped.
class PathEditing : public PositionEditor {
public:
    explicit PathEditing(EditedLayout layout)
        : PositionEditor(layout),
          guide_(std::make_shared<PathObject>(curveImport(iconPropView(icon(), PropertyTag::MotionPath)))) {
        showGuide(guide_, ObjectNumber::PathGuide);
    }
    ~PathEditing() override { exObjectErase(icon(), ObjectNumber::PathGuide); }

private:
    struct UndoCopy {
        IconObjectRef object;
        MotionPath path;
    };

    MotionPath& path() const { return guide_->path(); }

    /// A copy with its segments up to date. The guide's own path stays modified until it has been painted.
    MotionPath measuredPath() const {
        MotionPath measured = path();
        curveRecalc(measured);
        return measured;
    }

    void setUp() override {
        // An icon other than Motion places its own object, so the path can begin at its centre
        // without a click. The undo copy is taken afterwards, so Undo does not remove this first
        // point.
        if (!isMotion() && path().points.empty() && object().center()) {
            appendPoint(*object().center());
            screenMarkDirty();
        }
        saveForUndo();
        snapToPath();
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(fields().control(LayoutItem::Undo))) undo();
        if (command.clicked(fields().control(LayoutItem::Delete))) deleteCurrentPoint();
    }

    void onPress(Point at, bool doubleClick) override {
        if (exObjectAtPoint(at) == guide_.get()) {
            // The copy must be taken before exMouseDown lets the mouse alter the point.
            saveForUndo();
            pointIsHeld_ = true;
            return exMouseDown(at, doubleClick);
        }
        // Pressing the current object drags it if the path has a point. With an empty path, or on
        // another object, the press starts the path there.
        const std::optional<IconObjectRef> pressed = object().candidateAt(at);
        if (!pressed) return;
        *pressed == object().ref() && !path().points.empty() ? dragObject(at) : startPathAt(*pressed);
    }

    void onRelease() override {
        // The flag tells a dragged path point from a dragged object, whose drop is handled by the
        // callback given to drag().
        if (std::exchange(pointIsHeld_, false)) pathChanged();
    }

    LayoutPrompt prompt() const override {
        if (path().count() >= kFewestPoints) return LayoutPrompt::DragToExtendPath;
        return path().points.empty() && isMotion() ? LayoutPrompt::ClickObject
                                                   : LayoutPrompt::DragToCreatePath;
    }

    void startPathAt(IconObjectRef pressed) {
        saveForUndo();
        object().choose(pressed);
        // Read after choose(), which replaces the home when another object is taken. An existing
        // path keeps its other points, and just its first point moves to the new home.
        const std::optional<Point> home = object().home();
        if (!home) return;
        path().points.empty() ? appendPoint(*home) : curveSetPoint(path(), 1, *home);
        object().goHome();
        pathChanged();
    }

    /// The object keeps to the path until it is pulled past the end.
    void dragObject(Point grab) {
        // With a single point there is no segment to keep to, so the drag is free from the start
        // and its drop may add the second point.
        extending_ = path().count() < kFewestPoints;
        DragConstraint constraint;
        if (!extending_) {
            constraint = {.kind = DragConstraint::Kind::OnPath, .path = measuredPath()};
            constraint.segment = segmentOfObject(constraint.path);
            // Runs during the drag: once the object is pulled past the end, the constraint becomes
            // free and the drop is taken as a new point.
            constraint.afterDrag = [this](DragConstraint& drag) {
                extending_ = drag.atEnd;
                if (extending_) drag.kind = DragConstraint::Kind::Free;
            };
        }
        drag(grab, std::move(constraint), [this](Point center) { dropped(center); });
    }

    /// A path that ends on itself must still be extended from its end.
    int segmentOfObject(const MotionPath& measured) const {
        // Segments count from 1, so a path of 4 points ends with segment 3. If point 4 lies on
        // point 1, a search by distance could give segment 1, and the object could not be pulled
        // past the end.
        const Point center = object().center().value_or(Point());
        return center == measured.points.back().at ? measured.count() - 1
                                                   : curveNearestSegment(measured, center).segment;
    }

    void dropped(Point center) {
        // A drop along the path, or exactly on the last point, adds nothing and just updates the
        // fields.
        if (!extending_ || center == curveGetPoint(path(), path().count())) return showDestination();
        saveForUndo();
        appendPoint(center);
        pathChanged();
    }

    void appendPoint(Point at) {
        // Points count from 1, so in an empty path last is 0 and the new point becomes number 1.
        // The new point takes over the value of the one before it, and is selected only if the
        // insertion succeeded.
        const int last = path().count();
        if (curveInsertPoint(path(), last + 1, at, curveGetPointValue(path(), last)))
            path().selected = last + 1;
    }

    void deleteCurrentPoint() {
        if (!path().hasPoint(path().selected)) return;
        saveForUndo();
        // The exchange clears the selection while passing on the number, so the path does not keep
        // pointing at a deleted point.
        curveDeletePoint(path(), std::exchange(path().selected, 0));
        pathChanged();
    }

    void saveForUndo() { undo_ = {object().ref(), path()}; }

    /// A second Undo takes back the first.
    void undo() {
        // Copied first because saveForUndo overwrites undo_ with the present state, which is what
        // makes a second Undo swap back.
        const UndoCopy former = undo_;
        saveForUndo();
        object().choose(former.object);
        path() = former.path;
        path().modified = true;
        pathChanged();
    }

    void pathChanged() {
        // Stores a measured copy, leaving the guide's own path marked as modified for its next
        // painting.
        MotionPath measured = measuredPath();
        (void)(measured.count() >= kFewestPoints
                   ? iconPropSet(icon(), PropertyTag::MotionPath, curveExport(measured))
                   : iconPropDelete(icon(), PropertyTag::MotionPath));
        screenMarkDirty();
        snapToPath();
    }

    void snapToPath() {
        // An object that is not on the screen has no centre and is left out.
        if (const std::optional<Point> center = object().center())
            object().moveTo(curveNearestSegment(measuredPath(), *center).point);
    }

    std::shared_ptr<PathObject> guide_;
    UndoCopy undo_;
    bool extending_ = false;
    bool pointIsHeld_ = false;
};

}  // namespace

std::unique_ptr<PositionEditor> makePathEditor(EditedLayout layout) {
    return std::make_unique<PathEditing>(layout);
}

}  // namespace loom
