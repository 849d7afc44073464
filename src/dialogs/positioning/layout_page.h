#pragma once

#include "dialogs/positioning/position_editor.h"
#include "dialogs/properties/property_frame.h"

namespace loom {

/// A property dialog with the Layout page. Whichever page shows, the author can drag the icon's object in the
/// presentation window.
class LayoutPageDialog : public IconPropertyDialog {
public:
    LayoutPageDialog(DlgItems items, LayoutNumbering numbering)
        : IconPropertyDialog(std::move(items)), fields_(*this, numbering) {}

    /// A position prints only where the icon's positioning uses it.
    bool printsItem(IconId icon, const DlgItemDesc& item) const override;
    /// Movable within the positioning prints as within its area when that is where it is placed.
    int printValue(IconId icon, const DlgItemDesc& item, int value) const override;

protected:
    bool onFill() override;
    void onChanged(const DlgCommand& command) override;
    void onCancel() override;
    void onClosing(int item) override;

    bool worksInPresentation() override { return true; }
    void onStageMouseDown(Point at, bool doubleClick) override;
    void onStageChanged() override;

    /// The icon has got another placement.
    void changePlacement();
    /// Brings the instruction line and the presentation window up to date.
    virtual void showProgress();

    LayoutFields& fields() { return fields_; }
    /// From `onFill` on.
    PlacedObject& object() { return *object_; }

private:
    void setUpEditor();
    void followTyping(const DlgCommand& command);

    LayoutFields fields_;
    std::optional<PlacedObject> object_;
    std::unique_ptr<PositionEditor> editor_;
    Placement editedKind_ = Placement::Unchanged;
    bool fieldWasEdited_ = false;
    bool wasDragged_ = false;
};

}  // namespace loom
