/*
 * Works the Layout page's controls on behalf of the icon dialog that owns them. The table of
 * position fields ties each control to its property, point and column, and the loops over it do
 * most of the work. show enables what the icon's placement uses, and store later writes only
 * enabled fields, so show must have run for the current placement. All control ids come from
 * control, which allows for dialogs that have only part of the page.
 */
#include "dialogs/positioning/layout_fields.h"

#include "core/number_text.h"
#include "core/settings/intl.h"
#include "core/text/strings.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

struct PositionField {
    LayoutItem item;
    PropertyTag tag;
    LayoutPoint point;
    bool inYColumn;
    // The number shown when the placement uses the field but it is empty; without one the field
    // stays empty.
    std::optional<int> whenEmpty;
};

constexpr PositionField kPositionFields[] = {
    {LayoutItem::BaseX, PropertyTag::BaseX, LayoutPoint::Base, false, 0},
    {LayoutItem::BaseY, PropertyTag::BaseY, LayoutPoint::Base, true, 0},
    {LayoutItem::InitialX, PropertyTag::InitialX, LayoutPoint::Initial, false, std::nullopt},
    {LayoutItem::InitialY, PropertyTag::InitialY, LayoutPoint::Initial, true, std::nullopt},
    {LayoutItem::EndX, PropertyTag::EndX, LayoutPoint::End, false, 100},
    {LayoutItem::EndY, PropertyTag::EndY, LayoutPoint::End, true, 100},
};

// Two entries of the Movable list have the same value, so they are told apart by their places.
constexpr int kMovableOnPathEntry = 3;
constexpr int kMovableInAreaEntry = 4;

constexpr int kShownDecimals = 2;

bool isDecimalText(std::string text) {
    // Takes out one decimal character, so with a full stop as that character "12.5" is tested as
    // "125".
    if (const size_t at = text.find(intlCharacters().decimalChar); at != std::string::npos) text.erase(at, 1);
    return isNumberText(strTrim(text));
}

}  // namespace

// control reads numbering_, so that member must stay declared before movable_, whose initializer
// calls it.
LayoutFields::LayoutFields(IconDialog& owner, LayoutNumbering numbering)
    : owner_(owner), numbering_(numbering), movable_(owner, control(LayoutItem::Movable)) {
    if (!numbering.ownPrompt) {
        owner.items().put(
            {item::list(control(LayoutItem::Positioning), sel::kPositioning)
                 .printedAs(numbering.positioningLabel),
             item::list(control(LayoutItem::Movable), sel::kMovable).printedAs(numbering.movableLabel)});
    }
    // Labels follow the order of the table: from 28, Base X prints under 28 and End Y under 33. A
    // first label of 0 stays 0 for all of them.
    uint16_t label = numbering.firstPointLabel;
    for (const PositionField& field : kPositionFields) {
        owner.items().put({item::expression(control(field.item), field.tag).printedAs(label)});
        if (label != 0) ++label;
    }
}

int LayoutFields::control(LayoutItem item) const {
    // Relies on the order of LayoutItem, as the items from XHeading on exist in both layouts. With
    // offset 17, BaseX (15) is control 32. With a prompt of its own, the dialog gives 0 for
    // Positioning and Movable.
    if (!numbering_.ownPrompt || item >= LayoutItem::XHeading) return numbering_.offset + raw(item);
    return item == LayoutItem::Prompt ? numbering_.ownPrompt : 0;
}

std::optional<LayoutPoint> LayoutFields::pointOfField(int id) const {
    for (const PositionField& field : kPositionFields) {
        if (control(field.item) == id) return field.point;
    }
    return std::nullopt;
}

void LayoutFields::show() {
    const Placement kind = placementOf(owner_.icon());
    // The path and area entries are offered only for their own placement, the others for any.
    movable_.offer([kind](const ListChoices::Choice& choice) {
        if (choice.position == kMovableOnPathEntry) return kind == Placement::OnPath;
        return choice.position != kMovableInAreaEntry || kind == Placement::InArea;
    });
    showPoints(kind);
    showColumns(kind);
    for (LayoutItem item : {LayoutItem::PointsLabel, LayoutItem::Undo, LayoutItem::Delete})
        place(item, hasPath(kind), true);
}

// A path shows plain labels where the other placements show radio buttons.
void LayoutFields::showPoints(Placement kind) {
    using enum LayoutItem;
    place(BaseRadio, !hasPath(kind), hasSpan(kind));
    place(InitialRadio, !hasPath(kind), kind != Placement::Unchanged);
    place(EndRadio, !hasPath(kind), hasSpan(kind));
    for (LayoutItem label : {BaseLabel, InitialLabel, EndLabel})
        place(label, hasPath(kind), kind != Placement::PathToEnd);

    // A placement with a span but no motion line starts at the base point; otherwise the initial
    // point is chosen, or none when the placement is Unchanged.
    if (hasSpan(kind) && !iconPropHas(owner_.icon(), PropertyTag::MotionLine))
        return choosePoint(LayoutPoint::Base);
    choosePoint(kind == Placement::Unchanged ? std::nullopt : std::optional(LayoutPoint::Initial));
}

void LayoutFields::showColumns(Placement kind) {
    const Window dialog = owner_.dialog();
    const bool hasYColumn = !hasPath(kind) && kind != Placement::OnLine;
    place(LayoutItem::XHeading, true, placementUses(kind, PropertyTag::InitialX));
    place(LayoutItem::YHeading, hasYColumn, placementUses(kind, PropertyTag::InitialY));
    for (const PositionField& field : kPositionFields) {
        const bool used = placementUses(kind, field.tag);
        const int id = control(field.item);
        place(field.item, hasYColumn || !field.inYColumn, used);
        // An unused field is blanked and not loaded. It is also disabled, so store skips it and
        // the blank does not reach the icon.
        used ? owner_.items().load(id) : dlgSetItemText(dialog, id, "");
        // Only fills the control: an empty End X shows 100, but the icon gets it when the field is
        // stored.
        if (used && field.whenEmpty && !dlgItemHasText(dialog, id))
            dlgSetItemInt(dialog, id, *field.whenEmpty);
    }
}

void LayoutFields::place(LayoutItem item, bool shown, bool enabled) {
    dlgShowItemByPlace(owner_.dialog(), control(item), shown, enabled);
}

bool LayoutFields::store() {
    // Every field is tried, so that one that refuses loses none typed into the others. This is the order
    // in which the author is told of them.
    using enum LayoutItem;
    bool stored = true;
    for (const LayoutItem field : {BaseX, InitialX, BaseY, EndY, InitialY, EndX}) {
        const int id = control(field);
        if (dlgIsItemEnabled(owner_.dialog(), id) && !owner_.items().store(id)) stored = false;
    }
    return stored;
}

// Works from the typed text, stored or not. An empty field counts as 0, and assignments are
// refused so that asking for a value does not change variables.
std::optional<double> LayoutFields::valueOf(LayoutItem field) const {
    if (!dlgItemHasText(owner_.dialog(), control(field))) return 0;
    const auto code = exprCompile(owner_.icon(), dlgGetItemText(owner_.dialog(), control(field)));
    if (!code) return std::nullopt;
    return valueToReal(exprEvaluate(owner_.icon(), *code, Assignments::Refused).value);
}

// Disabled fields are checked too; show has blanked the unused ones, so they count as 0.
bool LayoutFields::areSound() const {
    return std::ranges::all_of(
        kPositionFields, [this](const PositionField& field) { return valueOf(field.item).has_value(); });
}

void LayoutFields::offerNumber(LayoutItem field, double number) {
    const Window dialog = owner_.dialog();
    const int id = control(field);
    // Text such as "x + 10" is no plain number and is left alone. An empty field or a number is
    // replaced, with two decimals.
    if (dlgItemHasText(dialog, id) && !isDecimalText(dlgGetItemText(dialog, id))) return;
    dlgSetItemText(dialog, id, fmtNumber(number, NumberStyle::decimals(kShownDecimals)));
    owner_.items().store(id);
}

// Initial is also the answer when no button is checked, as after choosePoint with nothing.
LayoutPoint LayoutFields::point() const {
    if (dlgIsButtonChecked(owner_.dialog(), control(LayoutItem::BaseRadio))) return LayoutPoint::Base;
    if (dlgIsButtonChecked(owner_.dialog(), control(LayoutItem::EndRadio))) return LayoutPoint::End;
    return LayoutPoint::Initial;
}

// An empty optional equals none of the points, so passing nothing clears all three buttons.
void LayoutFields::choosePoint(std::optional<LayoutPoint> point) {
    dlgCheckButton(owner_.dialog(), control(LayoutItem::BaseRadio), point == LayoutPoint::Base);
    dlgCheckButton(owner_.dialog(), control(LayoutItem::InitialRadio), point == LayoutPoint::Initial);
    dlgCheckButton(owner_.dialog(), control(LayoutItem::EndRadio), point == LayoutPoint::End);
}

}  // namespace loom
