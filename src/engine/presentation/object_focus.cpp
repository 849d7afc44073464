#include "engine/presentation/object_focus.h"

#include "engine/presentation/presentation_window.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/display/display_object.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/windows/focus.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

struct ObjectFocus {
    IconObjectRef object;
    bool shown = false;
} focus;

/// What the object does as it is told may erase it and update the screen: it is held until it has answered.
bool tellFocus(IconObjectRef ref, bool focused) {
    DisplayObject* found = exFindObject(ref);
    const DisplayObjectPtr object = found ? found->shared_from_this() : nullptr;
    return object && object->setFocused(focused, screenGetDC());
}

/// A sprite has a window of its own for that.
void takeKeyboard() {
    const IconId icon = focus.object.icon;
    if (icon && simGetWindow() && iconType(icon) != IconType::Sprite) setFocusWindow(simGetWindow());
}

}  // namespace

IconObjectRef exFocusObject() { return focus.object; }

bool exSetFocusObject(IconId icon, ObjectNumber number) {
    const IconObjectRef wanted = icon ? IconObjectRef{icon, raw(number)} : IconObjectRef();
    if (wanted == focus.object) {
        takeKeyboard();
        return true;
    }
    if (icon && !(simGetWindow() && tellFocus(wanted, true))) return false;

    tellFocus(focus.object, false);
    focus = {wanted, icon && exPresentationActive()};
    exRaiseEvent(RuntimeEvent::KeyPress);
    if (focus.shown) takeKeyboard();
    return true;
}

void exShowFocus(bool shown) {
    if (shown == focus.shown || !focus.object.icon) return;
    if (simGetWindow()) tellFocus(focus.object, shown);
    focus.shown = shown && simGetWindow();
}

bool exFocusIsShown() { return focus.shown; }

void exRestoreFocus(IconObjectRef object) { focus = {object, false}; }

}  // namespace loom
