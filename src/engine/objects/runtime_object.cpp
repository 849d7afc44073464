/*
 * Keeps the runtime objects as entries of the screen's display list, each recognised by the
 * `EngineTrailer` attached to it. There is no second table, so finding an object is a walk over
 * that list, and the walks skip deleted objects and those without a trailer. Creation attaches the
 * trailer before it inserts the object. The functions that show or hide an object set its flag and
 * ask for painting, which is left to the screen update. Makers registered for each kind are kept
 * apart, for blank objects to be built from.
 */
#include "engine/objects/runtime_object.h"

#include <map>

#include "core/rectangles.h"
#include "engine/executors/display_icon.h"
#include "engine/executors/movie_icon.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/host.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/live_expressions.h"
#include "engine/transitions/zoom.h"
#include "engine/variables/variables.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// An entry may hold an empty function; `exMakeBlankObject` treats that like a kind with no entry.
std::map<ObjectKind, std::function<DisplayObjectPtr(IconId)>> objectMakers;

EngineTrailer* livingTrailer(const DisplayObject& object) {
    return object.isDeleted() ? nullptr : exTrailer(object);
}

// The trailer is looked up only when the walk reaches an object, so one that an earlier visit has
// erased is passed over.
void visitObjects(const DisplayList::Walk& walk, const ObjectVisitor& visit) {
    for (DisplayObject& object : walk) {
        if (EngineTrailer* trailer = livingTrailer(object)) visit(object, *trailer);
    }
}

/// A higher display mode covers a lower one, whatever the objects' layers.
DisplayObject* objectAt(Point point, const DisplayObject* after) {
    // A selected object's handle wins over anything in front of it. Handles count only for the
    // first query: with `after` set, the search goes on beneath an object already found.
    if (!after) {
        DisplayObject* byHandle = exFindObjectIf([&](DisplayObject& object, EngineTrailer&) {
            return object.isSelected() && object.hitHandle(point) != ObjectHandle::None;
        });
        if (byHandle) return byHandle;
    }
    // `passed` outlives the loop over the modes. If `after` is a middle object, the pass for the
    // top finds nothing, the middle pass accepts objects only beyond `after`, and the background
    // pass accepts them from its front.
    bool passed = after == nullptr;
    for (const ScreenLayer mode : {ScreenLayer::Top, ScreenLayer::Middle, ScreenLayer::Background}) {
        DisplayObject* hit = exFindObjectIf([&](DisplayObject& object, EngineTrailer&) {
            // An object counts as top only if that is its sole mode. One with both top and
            // background is tried in the background pass.
            if (mode == ScreenLayer::Top ? object.layers != mode : !object.layers.has(mode)) return false;
            if (&object == after) passed = true;
            return passed && &object != after && object.isShown() && object.hitTest(point);
        });
        if (hit) return hit;
    }
    return nullptr;
}

}  // namespace

// Gives up the focus if this object has it, so that it does not stay on an object that is going
// away, then tells the motion.
void EngineTrailer::erasing(DisplayObject&) {
    if (exFocusObject() == ref()) exSetFocusObject({});
    if (motion) motion->objectErasing();
}

void EngineTrailer::erased(DisplayObject&) { exRaiseLayerChanged(icon); }

EngineTrailer* exTrailer(const DisplayObject& object) {
    // The cast gives null for an empty attachment as well as for one of another type, so neither
    // needs a test of its own.
    return dynamic_cast<EngineTrailer*>(object.attachment.get());
}

DisplayObject* exObjectCreate(DisplayObjectPtr object, ObjectKind kind, IconId icon, ObjectNumber number,
                              ScreenLayers mode, int layer) {
    // An icon has at most one object for each number. The test comes first, so that a refused call
    // has not erased anything.
    if (!icon || exObjectExists(icon, number)) return nullptr;
    // The icon's erasing is done before the new object is in the list, so it cannot be met there.
    if (number == ObjectNumber::Content && iconHasContent(icon) && iconGetInfo(icon, sel::kErasePrevious)) {
        exEraseBelowLayer(layer, true);
    }

    auto trailer = std::make_unique<EngineTrailer>();
    trailer->kind = kind;
    trailer->icon = icon;
    trailer->number = number;
    trailer->layer = layer;
    trailer->createdMode = mode.empty() ? ScreenLayer::Background : mode;
    object->layers = trailer->createdMode;
    object->flags.set(ObjectFlag::Shown);
    object->attachment = std::move(trailer);

    // The trailer is attached by now, so whatever walks the list from here on finds a complete
    // runtime object.
    screenList().insertBefore(exFrontOfLayer(layer), object);
    object->repaint();
    exRaiseLayerChanged(icon);
    return object.get();
}

void exSetObjectKind(ObjectKind kind, std::function<DisplayObjectPtr()> make) {
    // An empty function is passed on as null. Wrapped in the lambda it would look like a usable
    // maker and throw when called.
    if (!make) return exSetObjectKindOfIcon(kind, nullptr);
    exSetObjectKindOfIcon(kind, [make = std::move(make)](IconId) { return make(); });
}

void exSetObjectKindOfIcon(ObjectKind kind, std::function<DisplayObjectPtr(IconId owner)> make) {
    objectMakers[kind] = std::move(make);
}

DisplayObjectPtr exMakeBlankObject(ObjectKind kind, IconId owner) {
    const auto found = objectMakers.find(kind);
    return found != objectMakers.end() && found->second ? found->second(owner) : nullptr;
}

DisplayObject* exFindObjectIf(const ObjectTest& test) {
    for (DisplayObject& object : screenList().frontToBack()) {
        EngineTrailer* trailer = livingTrailer(object);
        if (trailer && test(object, *trailer)) return &object;
    }
    return nullptr;
}

DisplayObject* exFindObject(IconId icon, ObjectNumber number) {
    return exFindObjectIf([=](DisplayObject&, EngineTrailer& trailer) {
        return trailer.icon == icon && trailer.number == number;
    });
}

DisplayObject* exFindObjectById(DisplayObjectId id) {
    return exFindObjectIf([id](DisplayObject& object, EngineTrailer&) {
        // A match on a member answers the object that holds it, whose own id then differs from
        // `id`.
        return object.id() == id || (object.members() && object.members()->find(id));
    });
}

std::optional<Rect> exObjectRect(IconId icon, ObjectNumber number) {
    const DisplayObject* object = exFindObject(icon, number);
    return object ? std::optional(object->bounds()) : std::nullopt;
}

std::optional<Point> exObjectCenter(IconId icon, ObjectNumber number) {
    const std::optional<Rect> bounds = exObjectRect(icon, number);
    return bounds ? std::optional(rectCenter(*bounds)) : std::nullopt;
}

int exObjectCount() {
    // Hidden objects count too, as the walk does not look at the `Shown` flag.
    int count = 0;
    exForEachObject([&](DisplayObject&, EngineTrailer&) { ++count; });
    return count;
}

bool exAnyMouseOverObject() {
    return exFindObjectIf(
        [](DisplayObject& object, EngineTrailer&) { return object.flags.has(ObjectFlag::WantsMouseOver); });
}

void exForEachObject(const ObjectVisitor& visit) { visitObjects(screenList().frontToBack(), visit); }

void exForEachObjectUp(const ObjectVisitor& visit) { visitObjects(screenList().backToFront(), visit); }

DisplayObject* exObjectAtPoint(Point point, const DisplayObject* after) {
    DisplayObject* object = objectAt(point, after);
    // Id and owner are copied before the variables are set, since `object` may be gone afterwards.
    // Without a hit both variables are set to empty values rather than left at the last hit.
    const DisplayObjectId id = object ? object->id() : DisplayObjectId::None;
    const IconId owner = object ? exTrailer(*object)->icon : IconId();
    exVarSet(SysVar::ObjectOverID, Value(owner));
    exVarSet(SysVar::ObjectOver, owner ? iconGetTitle(owner) : "");
    return exFindObjectById(id);  // live expressions may have changed the screen
}

// Only the trailer changes; place and layer stay. The new pair must be free, because
// `exFindObject` would answer only the frontmost of two.
void exObjectRename(IconId icon, ObjectNumber number, IconId newIcon, ObjectNumber newNumber) {
    const DisplayObject* object = exFindObject(icon, number);
    if (!object) return;
    exTrailer(*object)->icon = newIcon;
    exTrailer(*object)->number = newNumber;
}

void exObjectSetTimer(DisplayObject& object, int32_t value) {
    EngineTrailer* trailer = exTrailer(object);
    if (!trailer) return;
    // Stored before the task is started, so that the task finds the new value.
    trailer->animation = value;
    if (value != 0) presentationHooks().startMotionTask();
}

void exObjectRestore(DisplayObject& object) {
    // Holds the object through the calls below, even if one of them takes it off the display list.
    const DisplayObjectPtr alive = object.shared_from_this();
    if (const EngineTrailer* trailer = exTrailer(object)) exZoom(trailer->icon, trailer->number, false);
    object.invalidate();
    object.flags.clear(ObjectFlag::Shown);
}

void exObjectSetPending(DisplayObject& object) {
    // A deleted object must not come back, and one already shown needs no repaint.
    if (object.isShown() || object.isDeleted()) return;
    object.flags.set(ObjectFlag::Shown);
    object.repaint();
}

void exRedrawAll() {
    exClearTransition();
    exForEachObject([](DisplayObject& object, EngineTrailer&) { exObjectSetPending(object); });
    exUpdateScreen();
}

void exShowObjectList(const std::vector<ObjectToShow>& list) {
    for (const ObjectToShow& entry : list) {
        const IconType type = iconType(entry.object.icon);
        if (type == IconType::Movie) {
            exMovieShow(entry.object.icon);
        } else if (type != IconType::Display || !exDisplayObjectShow(entry.object.icon)) {
            continue;
        }

        // Looked up only now, since showing the icon may have created the object. A `next` that is
        // not yet on the screen leaves the object where it is, so one that is itself in the list
        // has to come earlier.
        const DisplayObject* object = exFindObject(entry.object);
        const DisplayObject* next = exFindObject(entry.next);
        if (object && next) dispListRestack(screenList(), object->id(), next->id());
    }
}

}  // namespace loom
