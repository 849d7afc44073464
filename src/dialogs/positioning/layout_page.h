#pragma once

#include "dialogs/positioning/layout_fields.h"
#include "dialogs/properties/property_frame.h"

namespace loom {

/// A property dialog with the Layout page.
class LayoutPageDialog : public IconPropertyDialog {
public:
    LayoutPageDialog(DlgItems items, LayoutNumbering numbering)
        : IconPropertyDialog(std::move(items)), fields_(*this, numbering) {}

protected:
    bool onFill() override;
    void onChanged(const DlgCommand& command) override;
    void onClosing(int item) override;

private:
    LayoutFields fields_;
};

}  // namespace loom
