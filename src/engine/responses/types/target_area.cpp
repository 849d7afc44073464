/*
 * Judges where an object was dropped and then places that object. Matching tests the area first,
 * remembers the object and compares it with the wanted one. When the response is matched, the
 * object is looked up again and put back, centered in the area or left where it is, as the
 * response's drop setting says.
 */
#include "core/rectangles.h"
#include "engine/kernel/run_table.h"
#include "engine/motion/dragging.h"
#include "engine/objects/object_layers.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/responses/types/response_types.h"
#include "storage/icons/icon_info.h"

namespace loom {
namespace {

bool acceptsAnyObject(IconId response) { return iconGetInfo(response, sel::kTargetAnyObject); }

class TargetAreaResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        exRunEntry(response).enabled = true;
        respAreaTrack(response);
    }

    void leave(IconId response) override {
        respAreaUntrack(response);
        exRunEntry(response).choosingTarget = false;
    }

    void showAgain(IconId response) override { setUp(response); }

    bool matches(IconId response, const JudgeRecord& input) override {
        // A drop outside the area ends here, so the object remembered from an earlier drop stays
        // as it was.
        if (!respAreaGet(response).value_or(Rect()).contains(input.drop)) return false;
        // Kept before the comparison because a response that accepts any object has no target
        // property to name it later.
        dropped_ = input.object;
        return acceptsAnyObject(response) ||
               input.object == respTargetGet(response, PropertyTag::TargetObjects);
    }

    void matched(IconId response) override {
        // A response with a fixed target reads it from its property, so it does not depend on an
        // earlier drop. Either source can be empty, and the object may no longer be found; then
        // nothing is moved.
        const auto ref =
            acceptsAnyObject(response) ? dropped_ : respTargetGet(response, PropertyTag::TargetObjects);
        DisplayObject* object = ref ? exFindObject(*ref) : nullptr;
        if (!object) return;
        const TargetDrop onDrop = iconGetInfo(response, sel::kTargetDrop);
        // A jump to the response finds an object that was never dragged.
        if (onDrop == TargetDrop::PutBack && !object->savedBounds().empty()) {
            exDragPutBack(*object);
        } else if (onDrop == TargetDrop::SnapToCenter) {
            exObjectCenterAt(*object, rectCenter(*respAreaGet(response)));
            exObjectApplyLayer(ref->icon, ObjectNumber(ref->object));
        }
    }

    void showArea(IconId response) override { exAreaObjectCreate(response); }

    bool lacksObject(IconId response) override {
        // A response that accepts any object cannot lack one, nor can one whose target is still
        // being chosen.
        return !exRunEntry(response).choosingTarget && !acceptsAnyObject(response) &&
               !respTargetGet(response, PropertyTag::TargetObjects);
    }

private:
    // One handler serves all Target Area responses, so this holds the last object dropped inside a
    // tested area, not one object for each response.
    std::optional<IconObjectRef> dropped_;
};

}  // namespace

ResponseType& respTargetArea() {
    static TargetAreaResponse type;
    return type;
}

}  // namespace loom
