// An icon's title, its calculation, and the object that it acts on.

#include "core/text/strings.h"
#include "engine/kernel/run_table.h"
#include "engine/motion/motion_icon.h"
#include "engine/objects/runtime_object.h"
#include "lang/functions/binding.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/title_editor.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/references/reference_update.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

// Changes an icon's title, calculation, empty mark or object reference for a script. Each setter
// checks the icon's type or validity first, stores the change, and then announces it so that the
// icon counts as changed and the map is redrawn; retitling refreshes the title's windows instead.
// Title and calculation calls report through the evaluation status, while the object setters
// answer with a bool. Calculations and object references are stored while a ReferenceUpdate for
// the icon is in scope, so it must be declared before the store.
void announceEdit(IconId icon) {
    iconChanged(icon);
    mapRedrawIcon(icon);
}

// A conditional response may repeat a title that is taken, because its title is an expression.
ExprError retitle(IconId icon, std::string_view title) {
    if (!iconIsValid(icon)) return ExprError::NoSuchIcon;
    if (!iconIsResponse(icon, AttachKind::Conditional) && titleIsTaken(icon, title))
        return ExprError::AmbiguousTitle;
    // An open title editor would bring the old title back.
    if (!mapEndTitleEdits()) return ExprError::OperationFailed;
    // The cast keeps the number, so the failures of TitleError must be numbered as their
    // counterparts in ExprError.
    if (const TitleError error = titleSet(icon, title); error != TitleError::None) return ExprError(error);
    iconChanged(icon);
    titleRefreshWindows(icon);
    return ExprError::None;
}

// The title is cut to kMaxTitleLength before the condition is compiled, so the text that is
// checked is the text that is stored. A condition that does not compile is reported and the old
// title stays.
void setIconTitle(IconId icon, std::string_view title) {
    title = title.substr(0, strFitBytes(title, kMaxTitleLength));
    if (iconIsResponse(icon, AttachKind::Conditional)) {
        const CalculationContext asExpression(false);
        if (const auto condition = exprCompile(icon, title); !condition)
            return reportEvalStatus(condition.error(), title);
    }
    sfSetEvalStatus(retitle(icon, title), icon, title);
}

// Empty code also clears the kHasCalculation mark, which setResponseObject reads to decide whether
// an icon can serve as an object.
ExprError storeCalculation(IconId icon, ByteView code) {
    const ReferenceUpdate references(icon);
    if (failed(iconPropSet(icon, PropertyTag::Calculation, code))) return ExprError::OutOfMemory;
    iconSetInfo(icon, sel::kHasCalculation, !code.empty());
    announceEdit(icon);
    return ExprError::None;
}

// Returns the status number to the script. An empty source skips the compiler and removes the
// calculation; a source that fails to compile never reaches the store, so the old calculation
// stays.
int setCalculation(IconId icon, std::string_view source) {
    if (!iconIsValid(icon)) return sfSetEvalStatus(ExprError::NoSuchIcon, icon);
    if (source.empty()) return sfSetEvalStatus(storeCalculation(icon, {}));
    const Result<CompiledCode, CompileError> code = exprCompileCalculation(icon, source);
    if (code) return sfSetEvalStatus(storeCalculation(icon, code->bytes()));
    reportEvalStatus(code.error(), source);
    return raw(code.error().code);
}

void setEmpty(IconId icon, bool empty) {
    if (iconType(icon) != IconType::KnowledgeObject) return;
    iconSetInfo(icon, sel::kWizardEmpty, empty);
    announceEdit(icon);
}

// ---- Objects

/// An icon is stored by its number alone.
bool canReferTo(IconId icon, IconId object) { return iconIsValid(object) && object.file() == icon.file(); }

bool setMotionObject(IconId motion, IconId object) {
    if (iconType(motion) != IconType::Motion || !canReferTo(motion, object)) return false;
    MovedObject moved = exMovedObject(motion);
    // Naming the object that is already set succeeds without marking the icon changed.
    if (moved.object == IconObjectRef{object}) return true;
    moved.object = {object};
    const ReferenceUpdate references(motion);
    if (failed(exSetMovedObject(motion, moved))) return false;
    announceEdit(motion);
    return true;
}

// Only an object set to Never is changed, so a narrower choice of movement is kept. The run's
// entry is set as well as the stored setting, since the two are held separately.
void makeDraggable(IconId object) {
    if (!iconHasContent(object) || iconGetInfo(object, sel::kMovable) != Movable::Never) return;
    iconSetInfo(object, sel::kMovable, Movable::Anywhere);
    exRunEntry(object).movable = true;
}

/// What does not take an object, or is none, is left alone and counts as done.
bool setResponseObject(IconId response, IconId object) {
    constexpr Rect kAreaOfUnseenObject{0, 0, 1, 1};
    const bool isTarget = iconIsResponse(response, AttachKind::TargetArea);
    if (!isTarget && !iconIsResponse(response, AttachKind::HotObject)) return true;
    if (!canReferTo(response, object)) return false;
    if (!iconHasContent(object) && !iconGetInfo(object, sel::kHasCalculation)) return true;

    // An icon without content got past the check above by its calculation, so its object is the
    // drawing.
    const ObjectNumber number = iconHasContent(object) ? ObjectNumber::Content : ObjectNumber::Drawing;
    const PropertyTag tag = isTarget ? PropertyTag::TargetObjects : PropertyTag::HotObjects;
    const ReferenceUpdate references(response);
    if (failed(iconPropSetObjects(response, tag, {{object, raw(number)}}))) return false;
    if (isTarget) {
        // A target area is answered by dragging the object, which therefore has to be movable.
        makeDraggable(object);
    } else {
        // A hot object lends its rectangle to the response; one that has no rectangle now gives
        // the small placeholder area.
        iconSetResponseRect(response, exObjectRect(object, number).value_or(kAreaOfUnseenObject));
    }
    announceEdit(response);
    return true;
}

}  // namespace

// SetHotObject and SetTargetObject share one function, because the response's own type decides
// which list is written.
void bindIconEditFunctions() {
    sysfnBind(SysFn::SetIconTitle, setIconTitle);
    sysfnBind(SysFn::GetCalc, iconCalcText);
    sysfnBind(SysFn::SetCalc, setCalculation);
    sysfnBind(SysFn::SetEmpty, setEmpty);
    sysfnBind(SysFn::SetMotionObject, setMotionObject);
    sysfnBind(SysFn::SetHotObject, setResponseObject);
    sysfnBind(SysFn::SetTargetObject, setResponseObject);
}

}  // namespace loom
