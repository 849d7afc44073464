#pragma once

// The controls of the Layout page. The layouts are `shared/layout_page.dialog` and, for a dialog that has no
// Positioning and Movable lists, `shared/position_fields.dialog`.

#include "dialogs/positioning/placement.h"
#include "dialogs/properties/list_choices.h"

namespace loom {

/// The ids in those files.
enum class LayoutItem {
    Prompt = 1,
    Positioning = 4,
    Movable = 6,
    XHeading,
    YHeading,
    BaseRadio,
    BaseLabel,
    InitialRadio,
    InitialLabel,
    EndRadio,
    EndLabel,
    BaseX,
    BaseY,
    InitialX,
    InitialY,
    EndX,
    EndY,
    PointsLabel,
    Undo,
    Delete,
};

struct LayoutNumbering {
    int offset = 0;  ///< That of the `include`.
    /// Of a dialog that includes only the position fields: the label that it has for the instruction line.
    int ownPrompt = 0;
    /// The print labels: 0 where the fields print in the words of the dialog. The position fields follow
    /// the label of Base X in their order.
    uint16_t firstPointLabel = 0;
    uint16_t positioningLabel = 0;
    uint16_t movableLabel = 0;
};

/// The point that dragging the object sets.
enum class LayoutPoint : uint8_t { Base, Initial, End };

class LayoutFields {
public:
    /// Adds the page's entries to the owner's item table.
    LayoutFields(IconDialog& owner, LayoutNumbering numbering);

    /// 0 for one that the dialog does not have.
    int control(LayoutItem item) const;
    /// Nothing for a control that is no position field.
    std::optional<LayoutPoint> pointOfField(int control) const;

    /// Shows, enables and fills what the icon's placement uses.
    void show();
    /// Stores the position fields that are enabled, each of them also after one refused. False when one did.
    bool store();

    /// What the field's expression gives now; nothing when it has a fault, of which the author is not told.
    std::optional<double> valueOf(LayoutItem field) const;
    /// Whether `store` would go through without asking anything.
    bool areSound() const;
    /// Shows and stores the number, unless the field holds an expression.
    void offerNumber(LayoutItem field, double number);

    LayoutPoint point() const;
    void choosePoint(std::optional<LayoutPoint> point);

private:
    void showPoints(Placement kind);
    void showColumns(Placement kind);
    void place(LayoutItem item, bool shown, bool enabled);

    IconDialog& owner_;
    LayoutNumbering numbering_;
    ListChoices movable_;
};

}  // namespace loom
