// Showing, erasing and layering the displays of icons.

#include "engine/executors/display_icon.h"
#include "engine/executors/movie_icon.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/response_type.h"
#include "lang/functions/binding.h"
#include "platform/base/scope.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

/// Showing evaluates the icon's expressions, which may ask for the same again.
void displayIcon(IconId icon) {
    static bool isRunning = false;
    if (isRunning || sfToolboxIsOpen() || !sfIsOrdinaryIcon(icon)) return;
    const ScopedValue running(isRunning, true);
    if (iconHasContentRecord(icon)) exDisplayIconAgain(icon);
    if (iconType(icon) == IconType::Movie) exMovieShow(icon);
}

void displayIconNoErase(IconId icon) {
    const bool wasShown = exObjectExists(icon);
    displayIcon(icon);
    if (DisplayObject* object = exFindObject(icon); object && !wasShown) exTrailer(*object)->erasable = false;
}

void eraseIcon(IconId icon) {
    if (icon == kEveryIcon) return exResetInteractionState();
    if (!sfIsOrdinaryIcon(icon) || icon == exCurrentIcon()) return;
    exObjectErase(icon, iconType(icon) == IconType::Calc ? ObjectNumber::Drawing : ObjectNumber::Content);
}

template <ResponseMessage kMessage>
void tellResponse(IconId response) {
    static bool isRunning = false;
    if (isRunning || sfToolboxIsOpen() || iconType(iconParent(response)) != IconType::Interaction) return;
    const ScopedValue running(isRunning, true);
    respDispatch(response, kMessage);
    exUpdateScreen();
}

void layerDisplay(int wanted, std::optional<IconId> given) {
    const IconId icon = given.value_or(exCurrentIcon());
    if (!sfIsOrdinaryIcon(icon) || !iconHasContent(icon)) return;
    const int layer = exLayerClamp(icon, wanted);
    if (icon == exCurrentIcon()) return exSetIconLayer(icon, layer);

    DisplayObject* object = exFindObject(icon);
    if (!object) return;
    if (iconType(icon) != IconType::Movie) object->setLayer(exDisplayModeFor(icon, layer));
    exObjectSetLayer(icon, ObjectNumber::Content, layer, Restack::ForceFront);
    exUpdateScreen();
}

/// Around its content and what was drawn for it.
Rect shownArea(IconId icon) {
    return exObjectRect(icon).value_or(Rect()).united(
        exObjectRect(icon, ObjectNumber::Drawing).value_or(Rect()));
}

void setKeyboardFocus(IconId icon) {
    for (; icon; icon = iconParent(icon)) {
        const IconType type = iconType(icon);
        if (type != IconType::Interaction && type != IconType::Movie && type != IconType::Sprite) continue;
        exSetFocusObject(icon,
                         type == IconType::Interaction ? ObjectNumber::EntryField : ObjectNumber::Content);
        return;
    }
}

}  // namespace

void bindIconDisplayFunctions() {
    sysfnBind(SysFn::DisplayIcon, displayIcon);
    sysfnBind(SysFn::DisplayIconNoErase, displayIconNoErase);
    sysfnBind(SysFn::EraseIcon, eraseIcon);
    sysfnBind(SysFn::EraseAll, exResetInteractionState);
    sysfnBind(SysFn::DisplayResponse, tellResponse<&ResponseType::display>);
    sysfnBind(SysFn::EraseResponse, tellResponse<&ResponseType::erase>);
    sysfnBind(SysFn::LayerDisplay, layerDisplay);
    sysfnBind(SysFn::Overlapping, [](IconId a, IconId b) { return shownArea(a).intersects(shownArea(b)); });
    sysfnBind(SysFn::SetKeyboardFocus, setKeyboardFocus);
}

}  // namespace loom
