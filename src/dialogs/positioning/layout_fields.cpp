#include "dialogs/positioning/layout_fields.h"

#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

struct PositionField {
    LayoutItem item;
    PropertyTag tag;
    bool inYColumn;
    std::optional<int> whenEmpty;
};

constexpr PositionField kPositionFields[] = {
    {LayoutItem::BaseX, PropertyTag::BaseX, false, 0},
    {LayoutItem::BaseY, PropertyTag::BaseY, true, 0},
    {LayoutItem::InitialX, PropertyTag::InitialX, false, std::nullopt},
    {LayoutItem::InitialY, PropertyTag::InitialY, true, std::nullopt},
    {LayoutItem::EndX, PropertyTag::EndX, false, 100},
    {LayoutItem::EndY, PropertyTag::EndY, true, 100},
};

// Two entries of the Movable list have the same value, so they are told apart by their places.
constexpr int kMovableOnPathEntry = 3;
constexpr int kMovableInAreaEntry = 4;

}  // namespace

LayoutFields::LayoutFields(IconDialog& owner, LayoutNumbering numbering)
    : owner_(owner), numbering_(numbering), movable_(owner, control(LayoutItem::Movable)) {
    if (!numbering.ownPrompt) {
        owner.items().put({item::list(control(LayoutItem::Positioning), sel::kPositioning),
                           item::list(control(LayoutItem::Movable), sel::kMovable)});
    }
    for (const PositionField& field : kPositionFields)
        owner.items().put({item::expression(control(field.item), field.tag)});
}

int LayoutFields::control(LayoutItem item) const {
    if (!numbering_.ownPrompt || item >= LayoutItem::XHeading) return numbering_.offset + raw(item);
    return item == LayoutItem::Prompt ? numbering_.ownPrompt : 0;
}

void LayoutFields::show() {
    const Placement kind = placementOf(owner_.icon());
    movable_.offer([kind](const ListChoices::Choice& choice) {
        if (choice.position == kMovableOnPathEntry) return kind == Placement::OnPath;
        return choice.position != kMovableInAreaEntry || kind == Placement::InArea;
    });
    showPoints(kind);
    showColumns(kind);
    for (LayoutItem item : {LayoutItem::PointsLabel, LayoutItem::Undo, LayoutItem::Delete})
        place(item, hasPath(kind), true);
}

void LayoutFields::showPoints(Placement kind) {
    using enum LayoutItem;
    place(BaseRadio, !hasPath(kind), hasSpan(kind));
    place(InitialRadio, !hasPath(kind), kind != Placement::Unchanged);
    place(EndRadio, !hasPath(kind), hasSpan(kind));
    for (LayoutItem label : {BaseLabel, InitialLabel, EndLabel})
        place(label, hasPath(kind), kind != Placement::PathToEnd);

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
        used ? owner_.items().load(id) : dlgSetItemText(dialog, id, "");
        if (used && field.whenEmpty && !dlgItemHasText(dialog, id))
            dlgSetItemInt(dialog, id, *field.whenEmpty);
    }
}

void LayoutFields::place(LayoutItem item, bool shown, bool enabled) {
    dlgShowItemByPlace(owner_.dialog(), control(item), shown, enabled);
}

bool LayoutFields::store() {
    return std::ranges::all_of(kPositionFields, [this](const PositionField& field) {
        const int id = control(field.item);
        return !dlgIsItemEnabled(owner_.dialog(), id) || owner_.items().store(id);
    });
}

LayoutPoint LayoutFields::point() const {
    if (dlgIsButtonChecked(owner_.dialog(), control(LayoutItem::BaseRadio))) return LayoutPoint::Base;
    if (dlgIsButtonChecked(owner_.dialog(), control(LayoutItem::EndRadio))) return LayoutPoint::End;
    return LayoutPoint::Initial;
}

void LayoutFields::choosePoint(std::optional<LayoutPoint> point) {
    dlgCheckButton(owner_.dialog(), control(LayoutItem::BaseRadio), point == LayoutPoint::Base);
    dlgCheckButton(owner_.dialog(), control(LayoutItem::InitialRadio), point == LayoutPoint::Initial);
    dlgCheckButton(owner_.dialog(), control(LayoutItem::EndRadio), point == LayoutPoint::End);
}

}  // namespace loom
