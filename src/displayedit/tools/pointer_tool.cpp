// Selecting, moving and resizing. A drag shows outlines, and the objects catch up whenever the mouse rests;
// after a press that was held still, the objects themselves follow.
#include "core/text/string_table.h"
#include "displayedit/commands/edit_commands.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/object_drag.h"
#include "displayedit/typing/editable_text.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/authoring_aids.h"
#include "graphics/display/kept_objects.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/shapes/marquee.h"
#include "toolkit/commands/commands.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

// Passed by pressOn(): a grab that is still armed when this runs out turns live. move() passes the
// longer kRestInterval for its own callback.
constexpr uint32_t kHoldInterval = 1000;
constexpr uint32_t kRestInterval = 1500;
constexpr int kOpeningOleObjectText = 8135;

bool isEdited(const DisplayObject& object) { return tbEditedList().indexOf(object.id()).has_value(); }

void selectOnly(DisplayObject& object) {
    tbDeselectAll();
    tbSelectObject(object, true);
}

/// Of other icons it takes only the objects in front of the edited ones, unless `anyLayer` is set.
void selectWithin(const Rect& area, bool anyLayer) {
    // Going back to front, the flag turns true at the marker of the edited display and stays so:
    // with A, marker, B on the screen, B can be taken, while A needs `anyLayer`.
    bool eligible = anyLayer;
    for (DisplayObject& object : screenList().backToFront()) {
        eligible = eligible || tbIsEditorMarker(object);
        if (eligible && area.contains(object.bounds())) tbSelectObject(object, true);
    }
    // The edited objects are in a list of their own, so the layer rule above does not apply to
    // them.
    for (DisplayObject& object : tbEditedList().backToFront()) {
        if (area.contains(object.bounds())) tbSelectObject(object, true);
    }
}

/// False when the object has nothing to open.
bool openObject(const DisplayObject& object) {
    if (!isEdited(object)) return simOpenObjectEditor(object.id());
    if (keyModifiers().hasAny(KeyModifier::Alt | KeyModifier::Control)) {
        const IconId icon = dispEditCurrentIcon();
        windOpen(windTypeForIconProps(icon), icon.bits());
        return true;
    }
    if (isOleObject(object)) {
        // Its own program would open it; there is none here.
        if (tbIsEditingLinkedIcon()) return false;
        tellNotAvailable(strLoadText(kOpeningOleObjectText));
        return true;
    }
    const bool isImage = dynamic_cast<const KeptObject*>(&object);
    if (isImage) cmdPost(Command::ImageProperties);
    return isImage;
}

// A press sets grab_ for an object, marquee_ for empty space, or neither; drag_ joins grab_ at the
// first real move. The timer callbacks use grab_ and drag_ unchecked, so both must outlive the
// armed task.
class PointerTool : public Tool {
public:
    ~PointerTool() override { taskRemove(kPointerHoldTask); }

    bool isTracking() const override { return grab_ || marquee_; }
    bool yieldsToPointer(const ToolEvent&) override { return false; }
    CursorCode cursorAt(const ToolEvent&) override {
        return grab_ && grab_->live ? CursorCode::Hand : CursorCode::Arrow;
    }

    bool end() override {
        // The task goes first, because its callback would otherwise reach into a grab or drag that
        // is already reset.
        taskRemove(kPointerHoldTask);
        if (drag_) drag_->finish();
        drag_.reset();
        grab_.reset();
        if (marquee_) hideRubberBand();
        marquee_.reset();
        return true;
    }

    void press(const ToolEvent& event) override {
        end();
        // The Pointer can also take presses while another tool is current (see
        // Tool::yieldsToPointer()), and those leave the paste point alone.
        if (tbCurrentTool() == ToolId::Pointer) tbSetPastePoint(event.point);
        last_ = event;
        const DisplayHit hit = hitTestAnywhere(event.rawPoint);
        const DisplayObjectPtr object = hit ? hit.object->shared_from_this() : nullptr;
        // A double click on something that has nothing to open goes on as a plain press.
        if (hit && event.doubleClick && openObject(*object)) return;

        // During editing, an object that is neither selected nor pickable needs Ctrl; without it
        // the press counts as one on empty space.
        const bool mayPick =
            hit && (!tbIsEditing() || event.ctrl || object->isSelected() || object->isPickable());
        mayPick ? pressOn(*object, hit.handle, event) : pressOnNothing(event);
    }

    void move(const ToolEvent& event) override {
        if (marquee_) {
            marquee_->moveTo(screenPointToClient(event.rawPoint));
            // last_ is still the press here: a marquee has no grab_, so the code below returns
            // before it would update last_.
            tbShowSize(Rect::between(last_.rawPoint, event.rawPoint));
        }
        // A change of Shift alone also updates the drag, even if the snapped point is the same.
        if (!grab_ || (event.point == last_.point && event.shift == last_.shift)) return;
        // Made this late, with last_ still the press, so that a press and release without such a
        // move leaves drag_ empty and release() takes it as a click.
        if (!drag_) drag_.emplace(grab_->object, grab_->handle, last_.point);
        last_ = event;
        if (grab_->live) return drag_->moveObjects(event);
        drag_->showOutlines(event);
        pointerToolArmHold(kRestInterval, [this] { drag_->moveObjects(last_); });
    }

    void release(const ToolEvent& event) override {
        if (drag_) {
            drag_->moveObjects(event);
        } else if (marquee_) {
            selectWithin(Rect::between(last_.rawPoint, event.rawPoint), event.ctrl);
        } else if (grab_ && !event.shift) {
            // Narrowing the selection waits for the release, since a press on one of several
            // selected objects may begin a drag. With A and B selected, pressing A keeps both, and
            // a mere click then leaves A alone. An object of another icon is not found here and
            // stays as it was.
            DisplayObject* clicked = tbEditedList().find(grab_->object);
            if (clicked) selectOnly(*clicked);
        }
        end();
    }

private:
    struct Grab {
        DisplayObjectId object;
        ObjectHandle handle;
        bool live = false;
    };

    void pressOn(DisplayObject& object, ObjectHandle handle, const ToolEvent& event) {
        // The text handles its scroll bar itself, so the selection stays and nothing is grabbed.
        if (handle == kScrollBarHandle) {
            object.mouseDown({.point = event.rawPoint});
            return;
        }
        // Shift toggles on the body, but on a handle it leaves the selection as it is. Without
        // Shift, a selected object keeps the others selected with it.
        if (event.shift && handle == ObjectHandle::Body) {
            tbSelectObject(object, !object.isSelected());
        } else if (!event.shift && !object.isSelected()) {
            selectOnly(object);
        }
        // Shift may just have deselected the object, and then there is nothing to drag.
        if (!object.isSelected()) return;
        tbShowSize(object.bounds());
        // The band of the ruler drags the text as a whole, as its body does.
        grab_ = Grab{object.id(), handle == kRulerBandHandle ? ObjectHandle::Body : handle};
        pointerToolArmHold(kHoldInterval, [this] {
            grab_->live = true;
            cursSet(CursorCode::Hand);
        });
    }

    void pressOnNothing(const ToolEvent& event) {
        if (!event.shift) tbDeselectAll();
        if (!tbIsEditing()) return;
        screenFlushUpdates();
        const Point anchor = screenPointToClient(event.rawPoint);
        // The marquee works in client coordinates; the raw press point stays in last_ for
        // selectWithin().
        marquee_.emplace(screenWindow(), anchor, anchor);
    }

    std::optional<Grab> grab_;
    std::optional<ObjectDrag> drag_;
    std::optional<Marquee> marquee_;
    /// The press, and then the last move that was followed.
    ToolEvent last_;
};

}  // namespace

std::unique_ptr<Tool> makePointerTool() { return std::make_unique<PointerTool>(); }

}  // namespace loom
