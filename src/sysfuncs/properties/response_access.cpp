/*
 * Builds the accessors through which properties of responses and entry fields are read and
 * written. Each public function returns a getter and a setter, and the setter gives false when it
 * refuses a value. The accessors keep nothing but captured copies of their parameters; the state
 * lies in the icon's settings, properties and expressions. Some settings depend on each other, so
 * the order of writes counts: an icon must be perpetual before its branching can become Return. A
 * position or size is either a number in a rectangle or an expression stored under its own tag.
 */
#include "buttons/built_in_buttons.h"
#include "buttons/button_links.h"
#include "buttons/button_store.h"
#include "engine/controls/entry_fields.h"
#include "engine/responses/response_options.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "sysfuncs/properties/property_access.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom::prop {
namespace {

constexpr int kSmallestSide = 8;
// The numbers of these measures index the array in measureOf and are added to the AreaX and
// EntryFieldX tags, so the enumeration, the array and the tags must keep the same order.
constexpr Measure kMeasures[] = {Measure::Left, Measure::Top, Measure::Width, Measure::Height};

// The numbers are the property's values, and matchKind relies on both cursor codes coming after
// the click codes.
enum MatchCode { kSingleClick, kDoubleClick, kCursorInArea, kCursorOnObject };

// A value that names no file passes. Otherwise its file must be the icon's own, since a button or
// cursor number is looked up in that file.
bool isOfItsFile(IconId icon, const IconPropValue& given) {
    return given.file == FileIndex::None || given.file == icon.file();
}

int measureOf(const Rect& rect, Measure measure) {
    return std::array{rect.left, rect.top, rect.width(), rect.height()}[raw(measure)];
}

// Replaces one measure and keeps the other three, so a new left edge moves the rectangle without
// stretching it. Just the new number is clamped: left 40000 becomes 32767, and a width of 100
// stays 100.
Rect withMeasure(const Rect& rect, Measure measure, int number) {
    const auto of = [&](Measure which) {
        return which == measure ? std::clamp<int>(number, INT16_MIN, INT16_MAX) : measureOf(rect, which);
    };
    return Rect::at({of(Measure::Left), of(Measure::Top)}, {of(Measure::Width), of(Measure::Height)});
}

// A stored expression takes precedence over the number in the rectangle.
Value measureText(IconId icon, PropertyTag tag, const Rect& rect, Measure measure) {
    return iconPropHas(icon, tag) ? iconExpressionText(icon, tag) : std::to_string(measureOf(rect, measure));
}

bool keepsItsSize(IconId response) {
    if (iconAttachKind(response) != AttachKind::Button) return false;
    const std::optional<ButtonRecord> button = buttonGetRecord(buttonIdOfIcon(response));
    return button && buttonHasCustomGraphic(*button);
}

// A button with a custom graphic ignores a new width or height but can still be moved. For other
// responses a size is raised to the minimum, so a width of 3 becomes 8, while a position may be
// small or negative.
void setAreaMeasure(IconId response, Measure measure, int number) {
    const bool isSize = measure == Measure::Width || measure == Measure::Height;
    if (isSize && keepsItsSize(response)) return;
    iconSetResponseRect(response, withMeasure(iconGetResponseRect(response), measure,
                                              isSize ? std::max(number, kSmallestSide) : number));
}

// Without a stored rectangle the one from exEntryFieldRect is the base, so setting one measure
// then stores all four.
Rect storedFieldRect(IconId interaction) {
    const std::optional<Rect> stored = iconPropGetRect(interaction, PropertyTag::EntryFieldRect);
    return stored ? *stored : exEntryFieldRect(interaction);
}

}  // namespace

IconPropAccess responseType() {
    return {setting(sel::kAttachKind).get, [](IconId icon, const IconPropValue& given) {
                const auto type = AttachKind(given.value.integer());
                // Giving the type that the response already has succeeds without calling
                // ansSetResponseType.
                if (type != iconAttachKind(icon)) ansSetResponseType(icon, type);
                return true;
            }};
}

IconPropAccess responseBranching() {
    const IconPropAccess plain = setting(sel::kResponseBranching);
    return {plain.get, [=](IconId icon, const IconPropValue& given) {
                const bool returns = ResponseBranching(given.value.integer()) == ResponseBranching::Return;
                // Return is refused unless the response is perpetual. The other branchings go
                // straight to the plain setter.
                return (!returns || iconGetInfo(icon, sel::kPerpetual)) && plain.set(icon, given);
            }};
}

IconPropAccess perpetual() {
    return {flag(sel::kPerpetual).get, [](IconId icon, const IconPropValue& given) {
                const bool on = given.value.integer() > 0;
                iconSetInfo(icon, sel::kPerpetual, on);
                // Return needs a perpetual response, so switching perpetual off also moves Return
                // to TryAgain. Other branchings stay as they are.
                if (!on && iconGetInfo(icon, sel::kResponseBranching) == ResponseBranching::Return)
                    iconSetInfo(icon, sel::kResponseBranching, ResponseBranching::TryAgain);
                return true;
            }};
}

IconPropAccess autoMatch() {
    const IconPropAccess plain = setting(sel::kAutoMatch);
    return {plain.get, [=](IconId icon, const IconPropValue& given) {
                const bool onChange = AutoMatch(given.value.integer()) == AutoMatch::OnFalseToTrue;
                // A perpetual response takes OnFalseToTrue alone; one that is not perpetual takes
                // the other settings too.
                return (onChange || !iconGetInfo(icon, sel::kPerpetual)) && plain.set(icon, given);
            }};
}

// Two flags hold the four codes. Double-click is tested first, and the two cursor codes share one
// flag, told apart on reading by the response's type: code 2 written to a response that is no hot
// spot reads back as 3.
IconPropAccess matchKind() {
    return {[](IconId icon) -> Value {
                if (iconGetInfo(icon, sel::kMatchDoubleClick)) return int32_t(kDoubleClick);
                if (!iconGetInfo(icon, sel::kMatchCursorInArea)) return int32_t(kSingleClick);
                return int32_t(iconAttachKind(icon) == AttachKind::HotSpot ? kCursorInArea : kCursorOnObject);
            },
            [](IconId icon, const IconPropValue& given) {
                iconSetInfo(icon, sel::kMatchDoubleClick, given.value.integer() == kDoubleClick);
                iconSetInfo(icon, sel::kMatchCursorInArea, given.value.integer() >= kCursorInArea);
                return true;
            }};
}

IconPropAccess button() {
    return {setting(sel::kButtonNumber).get, [](IconId icon, const IconPropValue& given) {
                const ButtonId id(icon.file(), uint16_t(given.value.integer()));
                // The comparison catches numbers that do not fit in 16 bits: 65537 would be cut to
                // 1 and assign a different button.
                if (id.number() != given.value.integer() || !buttonExists(id)) return false;
                if (!buttonIsStandard(id) && !isOfItsFile(icon, given)) return false;
                buttonAssignToIcon(icon, id);
                return true;
            }};
}

IconPropAccess cursor() {
    return {setting(sel::kResponseCursor).get, [](IconId icon, const IconPropValue& given) {
                const int number = given.value.integer();
                // Refuses a number that changes when cut to 16 bits, such as 40000, which would
                // become -25536.
                if (number != int16_t(number)) return false;
                const CursorRef ref = cursRefForCode(icon.file(), CursorCode(number));
                // A custom cursor must also be among those available in the icon's file. Others
                // skip both checks.
                if (ref.custom &&
                    (!isOfItsFile(icon, given) || std::ranges::count(cursAvailable(icon.file()), ref) == 0))
                    return false;
                cursSetIconCursor(icon, ref);
                return true;
            }};
}

IconPropAccess responseArea(Measure measure) {
    const PropertyTag tag = PropertyTag::AreaX + raw(measure);
    return {[=](IconId icon) { return measureText(icon, tag, iconGetResponseRect(icon), measure); },
            [=](IconId icon, const IconPropValue& given) {
                if (isNumberText(given.value.text())) {
                    // While the expression exists, measureText returns it in place of the number,
                    // so it has to go when a number is set.
                    iconDeleteExpression(icon, tag);
                    setAreaMeasure(icon, measure, valueToInteger(given.value));
                } else if (!iconExprStore(icon, tag, given.value.text())) {
                    return false;
                }
                const auto isComputed = [icon](Measure which) {
                    return iconPropHas(icon, PropertyTag::AreaX + raw(which));
                };
                // The flag covers all four measures together. It is worked out afresh because
                // replacing one expression with a number must leave it on while another measure is
                // still computed.
                iconSetResponseFlag(icon, std::ranges::any_of(kMeasures, isComputed));
                return true;
            }};
}

IconPropAccess entryField(Measure measure) {
    const PropertyTag tag = PropertyTag::EntryFieldX + raw(measure);
    return {[=](IconId icon) { return measureText(icon, tag, storedFieldRect(icon), measure); },
            [=](IconId icon, const IconPropValue& given) {
                if (!isNumberText(given.value.text())) return iconExprStore(icon, tag, given.value.text());
                const Rect rect = withMeasure(storedFieldRect(icon), measure, valueToInteger(given.value));
                // The expression is deleted only after the rectangle is stored, so a failed write
                // leaves the old expression in force.
                if (failed(iconPropSetRect(icon, PropertyTag::EntryFieldRect, rect))) return false;
                iconDeleteExpression(icon, tag);
                return true;
            }};
}

}  // namespace loom::prop
