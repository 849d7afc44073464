/*
 * Keeps four dialog fields in step with a rectangle and with up to four expressions stored in the
 * owner's icon. A part's index picks its control, its place in the rectangle and its property tag,
 * so Part, kControls, partsOf() and the tags must keep one order. Numbers leave through
 * typedArea() and expressions through storeExpressions(); the caller stores the rectangle itself.
 */
#include "dialogs/responses/area_fields.h"

#include "core/text/numbers.h"
#include "dialogs/properties/expression_fields.h"
#include "storage/icons/icon_properties.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

enum Part : size_t { kLeft, kTop, kWidth, kHeight, kPartCount };
using Parts = std::array<int, kPartCount>;

// In the order of Part, relative to the offset: with offset 53, left is item 60, top 61, width 57
// and height 58.
constexpr Parts kControls = {7, 8, 4, 5};
constexpr int kSmallestSide = 8;
// The far edge is at most 16000 + 16000 = 32000, below the 16-bit limit of 32767.
constexpr int kLargestNumber = 16000;  ///< So that an edge fits 16 bits.

Parts partsOf(const Rect& area) { return {area.left, area.top, area.width(), area.height()}; }

}  // namespace

int AreaFields::control(size_t part) const { return offset_ + kControls[part]; }

bool AreaFields::holdsNumber(size_t part) const {
    return isNumberText(dlgGetItemText(owner_.dialog(), control(part)));
}

bool AreaFields::has(int item) const { return std::ranges::count(kControls, item - offset_) != 0; }

bool AreaFields::holdExpressions() const {
    for (size_t part = 0; part < kPartCount; ++part) {
        if (iconPropHas(owner_.icon(), tag(part))) return true;
    }
    return false;
}

void AreaFields::load(const Rect& area) {
    for (size_t part = 0; part < kPartCount; ++part)
        dlgSetItemText(owner_.dialog(), control(part), iconExpressionText(owner_.icon(), tag(part)));
    showNumbers(area);
}

void AreaFields::allowSizing(bool allowed) {
    for (const Part part : {kWidth, kHeight}) dlgEnableItem(owner_.dialog(), control(part), allowed);
}

void AreaFields::showNumbers(const Rect& area) {
    for (size_t part = 0; part < kPartCount; ++part)
        dlgSetNumberField(owner_.dialog(), control(part), partsOf(area)[part]);
}

Rect AreaFields::typedArea(Rect area) const {
    Parts parts = partsOf(area);
    for (size_t part = 0; part < kPartCount; ++part) {
        const std::string text = dlgGetItemText(owner_.dialog(), control(part));
        // Expressions, disabled fields and unchanged numbers leave their part as it is. An
        // untouched width of 5 therefore stays 5, though it is below the smallest side.
        if (!isNumberText(text) || !dlgIsItemEnabled(owner_.dialog(), control(part)) ||
            strToInt(text) == parts[part])
            continue;
        // Left and top may be negative, down to -16000, while sides start at 8: a typed width of 3
        // becomes 8, and 20000 becomes 16000.
        parts[part] =
            std::clamp(strToInt(text), part < kWidth ? -kLargestNumber : kSmallestSide, kLargestNumber);
    }
    return Rect::at({parts[kLeft], parts[kTop]}, {parts[kWidth], parts[kHeight]});
}

bool AreaFields::dropReplacedExpressions() {
    bool dropped = false;
    for (size_t part = 0; part < kPartCount; ++part) {
        if (!holdsNumber(part) || !iconPropHas(owner_.icon(), tag(part))) continue;
        iconDeleteExpression(owner_.icon(), tag(part));
        dropped = true;
    }
    return dropped;
}

bool AreaFields::storeExpressions() {
    for (size_t part = 0; part < kPartCount; ++part) {
        // Fields with numbers are passed over, as their values belong to the rectangle. The first
        // failure ends the loop, with the earlier expressions already stored.
        if (!holdsNumber(part) &&
            !dlgStoreExpression(owner_.dialog(), control(part), owner_.icon(), tag(part)))
            return false;
    }
    return true;
}

}  // namespace loom
