/*
 * Keeps one button of the presentation window as a set of flags, and derives from them the state
 * that is drawn and hit-tested. Flag changes that can show go through `change`, which asks for a
 * repaint only when the derived state differs. The mouse methods and `click` share `press` and
 * `release`; `release` ends in `act`, which judges a response or ends a pause or wait. Look, label
 * and check come from the icon, or from the saved bytes when the object is restored.
 */
#include "engine/controls/runtime_button.h"

#include "buttons/built_in_buttons.h"
#include "buttons/button_drawing.h"
#include "buttons/button_links.h"
#include "buttons/button_sounds.h"
#include "buttons/button_store.h"
#include "core/rectangles.h"
#include "engine/controls/button_places.h"
#include "engine/executors/executors.h"
#include "engine/input/mouse_input.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_table.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/tracking/live_expressions.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {

RuntimeButton::RuntimeButton(IconId icon, ObjectNumber number, bool enabled, bool isDefault)
    : icon_(icon), number_(number), isDefault_(isDefault), enabled_(enabled) {
    readIcon();
}

void RuntimeButton::readIcon() {
    button_ = belongsToResponse() ? buttonIdOfIcon(icon_) : buttonFileDefault(icon_.file());
    // A button without a record gets a default one, so that the later queries always have a record
    // to work on.
    record_ = buttonGetRecord(button_).value_or(ButtonRecord());
    label_ = belongsToResponse() ? respCaption(icon_) : exContinueLabel(icon_.file());
    checked_ = exRunEntry(icon_).checked;
}

bool RuntimeButton::looksDifferent(ButtonState over) const {
    return record_[over].owns(ButtonPart::Graphic) || record_[over].owns(ButtonPart::Label) ||
           buttonShows(record_, over, ButtonPart::Sound);
}

// The order of the tests ranks the flags: an inactive button ignores press and pointer, and a
// press outranks the pointer. Pressed with the pointer over it gives Down; let go, it gives Over,
// or Up when its Over state has no graphic, label or sound of its own.
ButtonState RuntimeButton::state() const {
    if (!enabled_ || !takesInput_) return withCheck(ButtonState::Disabled, checked_);
    if (pressed_) return withCheck(ButtonState::Down, checked_);
    const ButtonState over = withCheck(ButtonState::Over, checked_);
    return pointerOver_ && looksDifferent(over) ? over : withCheck(ButtonState::Up, checked_);
}

// Only a response's button can be hidden; an inactive Continue button is still drawn, as Disabled.
bool RuntimeButton::isHidden() const {
    return isDisabled(state()) && belongsToResponse() && !iconGetInfo(icon_, sel::kButtonShownWhenInactive);
}

bool RuntimeButton::change(bool& flag, bool value) {
    const ButtonState before = state();
    flag = value;
    if (state() != before) invalidate();
    return state() != before;
}

void RuntimeButton::setEnabled(bool enabled) { change(enabled_, enabled); }

void RuntimeButton::setTakesInput(bool takesInput) {
    // Hiding only leaves a note: `takesInput_` and so the look stay as they are until
    // `applyPendingHide`, though `canBePressed` refuses at once. Showing it again before then
    // withdraws the note.
    hidePending_ = !takesInput;
    if (takesInput) change(takesInput_, true);
}

void RuntimeButton::applyPendingHide() {
    if (std::exchange(hidePending_, false)) change(takesInput_, false);
}

void RuntimeButton::setPointerOver(bool over) {
    if (change(pointerOver_, over)) buttonPlayState(button_, state());
}

void RuntimeButton::press() {
    if (change(pressed_, true)) buttonPlayState(button_, state());
    exUpdateScreen();
}

void RuntimeButton::release(bool acts) {
    if (acts && buttonAutoCheck(record_)) {
        change(checked_, !checked_);
        // The run entry is written before the event is raised, so whoever reads it in answer finds
        // the new check, and both come before the action.
        exRunEntry(icon_).checked = checked_;
        exRaiseEvent(SysVar::Checked);
    }
    // Plays the sound of Up, not of `state()`, which would be Over while the pointer is still
    // there. A button already raised by dragging off it plays nothing.
    if (change(pressed_, false)) buttonPlayState(button_, withCheck(ButtonState::Up, checked_));
    exUpdateScreen();
    if (acts) act();
}

void RuntimeButton::act() {
    if (belongsToResponse()) return exJudgeChoice(icon_);
    // A Continue button acts only for the icon that is running now. Ending a pause is tried first;
    // a Wait icon is ended only when that answers false.
    if (icon_ != exCurrentIcon()) return;
    if (!exEndPauseBeforeExit(true) && iconType(icon_) == IconType::Wait) exWaitEnd(icon_);
}

void RuntimeButton::click() {
    press();
    exLetPressBeSeen(tickCount());
    release(true);
}

bool RuntimeButton::mouseDown(const ObjectMouse& mouse) {
    if (mouse.button != ObjectMouse::Button::Left || !canBePressed()) return false;
    // Set without `change`, because `press` repaints the button right after.
    pointerOver_ = true;
    press();
    return true;
}

// While the mouse is held, the button rises when the pointer leaves it and goes down again when it
// returns, without a sound.
void RuntimeButton::mouseMoved(const ObjectMouse& mouse) { change(pressed_, hitTest(mouse.point)); }

void RuntimeButton::mouseUp(const ObjectMouse& mouse) {
    const bool hit = hitTest(mouse.point);
    change(pointerOver_, hit);
    // A button that was disabled or told to hide while held down comes up without acting.
    release(hit && canBePressed());
}

void RuntimeButton::draw(PaintPass& pass) {
    if (isHidden() || !pass.clipTo(bounds_)) return;
    ButtonLook look{label_, state()};
    look.flags.set(ButtonDraw::Default, isDefault_);
    buttonDrawFull(pass.dc, button_, look, bounds_);
}

DisplayObject* RuntimeButton::hitTest(Point point) {
    // The margin that surrounds a Mac push button is part of its bounds, but does not take clicks.
    const Rect face = bounds_.inflated(buttonIsMacPushButton(record_) ? -kMacButtonMargin : 0);
    return !isHidden() && buttonHitTest(button_, state(), face, point) ? this : nullptr;
}

// A button that is made of images keeps their size.

ObjectHandle RuntimeButton::hitHandle(Point point) {
    return buttonHasCustomGraphic(record_) ? ObjectHandle::None : DisplayObject::hitHandle(point);
}

void RuntimeButton::reshape(const BoundsChange& change) {
    const Rect rect = change.rect.normalized();
    bounds_ = buttonHasCustomGraphic(record_) ? buttonFitArea(button_, label_, rect) : rect;
}

void RuntimeButton::changeEnded() {
    if (belongsToResponse()) return respAreaStore(icon_, bounds_);
    exContinuePlaceStore(icon_, bounds_);
    iconChanged(icon_);
}

Error RuntimeButton::saveState(ByteWriter& out) {
    const Error error = DisplayObject::saveState(out);
    out.u8(belongsToResponse()).u16(button_.number()).text(label_);
    // A pending hide is saved as if already carried out, since the note itself is not stored.
    // Pointer and press are left out too, so a restored button starts with neither.
    out.u8(isDefault_).u8(enabled_).u8(takesInput_ && !hidePending_).u8(checked_);
    return error;
}

Error RuntimeButton::restoreState(ByteReader& in, IconId owner) {
    if (const Error error = DisplayObject::restoreState(in, owner); failed(error)) return error;
    icon_ = owner;
    number_ = in.u8() ? ObjectNumber::Button : ObjectNumber::ContinueButton;
    button_ = ButtonId(owner.file(), in.u16());
    record_ = buttonGetRecord(button_).value_or(ButtonRecord());
    label_ = in.text();
    // The flags must be read in the order in which `saveState` writes them.
    for (bool* flag : {&isDefault_, &enabled_, &takesInput_, &checked_}) *flag = in.u8() != 0;
    return in.ok() ? Error::None : Error::DamagedFile;
}

}  // namespace loom
