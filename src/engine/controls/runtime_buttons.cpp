/*
 * Creates the buttons on the screen and passes changes on to them, looking each one up among the
 * runtime objects by icon and object number. Creation settles whether the button is the default,
 * then its place and its layer. Refreshing reads the icon again, while presses from the keyboard
 * go through `clickIfPossible`, which refuses a button that is inactive or about to hide.
 * `exButtonRefit` also corrects the stored area of a response whose button is not on the screen.
 */
#include "engine/controls/runtime_buttons.h"

#include "buttons/button_drawing.h"
#include "buttons/button_links.h"
#include "engine/controls/button_places.h"
#include "engine/controls/runtime_button.h"
#include "engine/executors/display_icon.h"
#include "engine/objects/object_layers.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

using ButtonPtr = std::shared_ptr<RuntimeButton>;

ButtonPtr asButton(DisplayObject* object) {
    return object ? std::dynamic_pointer_cast<RuntimeButton>(object->shared_from_this()) : nullptr;
}

ButtonPtr buttonOf(IconId icon, ObjectNumber number = ObjectNumber::Button) {
    return asButton(exFindObject(icon, number));
}

void forEachButton(const std::function<void(RuntimeButton&)>& visit) {
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        // The cast to a reference throws on a mismatch, so an object created as
        // `ObjectKind::Button` must be a `RuntimeButton`.
        if (trailer.kind == ObjectKind::Button) visit(dynamic_cast<RuntimeButton&>(object));
    });
}

/// The one button that is framed as the default: the first one created that may be, as long as it lasts.
ButtonPtr defaultButton() {
    return asButton(exFindObjectIf([](DisplayObject& object, EngineTrailer&) {
        const auto* button = dynamic_cast<RuntimeButton*>(&object);
        return button && button->isDefault();
    }));
}

// A Continue button qualifies unless its icon is a Wait icon without the keypress option. This is
// asked at creation only: a second candidate is turned down while the first exists, and does not
// take over when that one goes.
bool becomesDefault(IconId icon, ObjectNumber number) {
    const bool mayBe = number == ObjectNumber::Button
                           ? iconGetInfo(icon, sel::kButtonDefault)
                           : iconType(icon) != IconType::Wait || iconGetInfo(icon, sel::kWaitKeypress);
    return mayBe && !defaultButton();
}

Rect placeOf(IconId icon, ObjectNumber number) {
    if (number != ObjectNumber::Button) return exContinuePlace(icon);
    // A response without an area is fitted first, so that the area read next is the fitted one; if
    // there is still none, the place is empty.
    if (iconGetResponseRect(icon).empty()) exButtonFitArea(icon, true);
    return respAreaGet(icon).value_or(Rect());
}

// The caller's shared pointer keeps the button alive through `click`, even if its action takes the
// button off the screen.
bool clickIfPossible(const ButtonPtr& button) {
    if (!button || !button->canBePressed()) return false;
    button->click();
    return true;
}

}  // namespace

void exButtonCreate(IconId icon, ObjectNumber number, bool enabled) {
    if (exObjectExists(icon, number)) return;
    const auto button = std::make_shared<RuntimeButton>(icon, number, enabled, becomesDefault(icon, number));
    button->setBounds(placeOf(icon, number));
    const int layer = exIconLayer(iconParent(icon));
    exObjectCreate(button, ObjectKind::Button, icon, number,
                   layer > 0 ? ScreenLayer::Middle : ScreenLayer::Background, layer);
}

DisplayObjectPtr makeBlankButton() { return std::make_shared<RuntimeButton>(); }

void exButtonRefresh(IconId icon, ObjectNumber number) {
    const ButtonPtr button = buttonOf(icon, number);
    if (!button) return;
    // The first call covers the old bounds, the second the new ones; with only one of them, a
    // button that moves or shrinks would leave part of the screen stale.
    button->invalidate();
    button->readIcon();
    button->setBounds(placeOf(icon, number));
    button->invalidate();
}

void exButtonSetChecked(IconId icon, ObjectNumber number) { exButtonRefresh(icon, number); }

void exButtonEnable(IconId icon, ObjectNumber number, bool enabled) {
    if (const ButtonPtr button = buttonOf(icon, number)) button->setEnabled(enabled);
}

void exButtonShow(IconId response, bool shown) {
    if (const ButtonPtr button = buttonOf(response)) button->setTakesInput(shown);
}

void exButtonsApplyPendingHides() { forEachButton(&RuntimeButton::applyPendingHide); }

bool exButtonPress(IconId icon, ObjectNumber number) { return clickIfPossible(buttonOf(icon, number)); }

bool exButtonPressDefault() {
    const ButtonPtr button = defaultButton();
    // The default may be a Continue button, in which case nothing is pressed and the answer is
    // false.
    return button && button->belongsToResponse() && clickIfPossible(button);
}

std::optional<CursorRef> exButtonsPointerOver(const DisplayObject* object) {
    std::optional<CursorRef> cursor;
    forEachButton([&](RuntimeButton& button) {
        // Each button is told, not just the one under the pointer, so that the one just left loses
        // its Over state.
        button.setPointerOver(&button == object);
        if (&button != object || !button.belongsToResponse() || !button.canBePressed()) return;
        if (const CursorRef own = cursIconCursor(exTrailer(button)->icon); own != CursorRef()) cursor = own;
    });
    return cursor;
}

void exButtonsLift(IconId interaction, bool lifted) {
    for (const IconId response : iconChildren(interaction)) {
        if (const ButtonPtr button = buttonOf(response)) {
            // `createdMode` holds the layer the button was created on, so one from Background goes
            // back there and not to Middle.
            button->setLayer(lifted ? ScreenLayer::Middle : exTrailer(*button)->createdMode);
        }
    }
}

void exButtonsRestack(IconId interaction) {
    for (const IconId response : iconChildren(interaction))
        exObjectApplyLayer(response, ObjectNumber::Button);
}

void exButtonRefit(IconId response) {
    const Rect area = iconGetResponseRect(response);
    if (!iconIsResponse(response, AttachKind::Button) || area.empty()) return;
    const Rect fitted = buttonFitArea(buttonIdOfIcon(response), respCaption(response), area);
    if (fitted != area) respAreaStore(response, fitted);
    // Runs even when the area already fits, so that a changed look or label still reaches the
    // screen.
    exButtonRefresh(response);
}

}  // namespace loom
